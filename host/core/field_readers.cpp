/*
 * Checks one JSON value at a time and converts it to a plain C++ value, reporting a mismatch
 * through ctx.Fail. The code after each check relies on Fail not returning, since it converts
 * without testing again.
 */
#include "host/core/field_readers.h"

#include <cmath>

#include "host/core/json.h"
#include "host/core/resources.h"

namespace host {

bool IsNull(const Json& j) {
    return j.is_null();
}

bool ReadBool(const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false");
    return j.get<bool>();
}

// A number written as 3.0 is refused, as it is not stored as an integer. For an 8-bit unsigned
// field the limits are 0 and 255, so 256 fails instead of wrapping.
long long ReadInteger(const Json& j, LoadContext& ctx, long long min, long long max) {
    if (!j.is_number_integer()) ctx.Fail("expected an integer");
    const auto v = j.get<long long>();
    if (v < min || v > max) ctx.Fail("integer out of range");
    return v;
}

float ReadFloat(const Json& j, LoadContext& ctx, std::string_view problem) {
    if (!j.is_number()) ctx.Fail(std::string(problem));
    // Read as a double so that the range can be tested before narrowing: 1e39 is finite here but
    // too large for a float.
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        ctx.Fail("number out of range");
    return static_cast<float>(v);
}

// `out` must have room for `count` floats. A bad element stops the read with the earlier ones
// already written.
void ReadFloats(float* out, int count, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != count) {
        ctx.Fail("expected an array of " + std::to_string(count) + " numbers");
    }
    for (int i = 0; i < count; ++i) {
        // The message is built only for a failure: a group template reads thousands of these.
        if (!j[i].is_number()) ctx.Fail("expected an array of " + std::to_string(count) + " numbers");
        out[i] = ReadFloat(j[i], ctx);
    }
}

const std::string& ReadString(const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string");
    return j.get_ref<const std::string&>();
}

std::size_t ReadArrayLength(const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array");
    return j.size();
}

const Json& ArrayElement(const Json& j, std::size_t index) {
    return j[index];
}

void ReadEachMember(const Json& j, LoadContext& ctx, std::string_view problem,
                    const std::function<void(const std::string& key, const Json& value)>& each) {
    if (!j.is_object()) ctx.Fail(std::string(problem));
    for (const auto& [key, value] : j.items()) {
        // Lives through the callback, so a failure inside it is reported under this key.
        FieldScope scope(ctx, key);
        each(key, value);
    }
}

void ReadRefId(std::string& id, const Json& j, LoadContext& ctx) {
    // The presence test must come first: indexing a const JSON object with a missing key is
    // undefined.
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        ctx.Fail("expected {\"ref\": \"<object id>\"}");
    id = j["ref"].get<std::string>();
}

// A failure inside the template is reported again through ctx, so that the message names the field
// that refers to it.
const Template* ReadTemplatePath(const Json& j, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) ctx.Fail("expected a template path");
    try {
        return &Resources::LoadTemplate(j.get_ref<const std::string&>());
    } catch (const AssetError& e) {
        ctx.Fail(std::string("template: ") + e.what());
    }
}

// Null is refused here, unlike for a template.
const DataAsset* ReadAssetPath(const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected an asset path");
    try {
        return &Resources::LoadAsset(j.get<std::string>());
    } catch (const AssetError& e) {
        ctx.Fail(std::string("asset: ") + e.what());
    }
}

}  // namespace host
