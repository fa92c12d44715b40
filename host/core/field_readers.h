// Readers of one authored value each: FieldReader<V> for every supported kind of field. The readers
// here see a JSON value only through the functions declared below, so a header that declares its
// fields needs no JSON library; field_readers.cpp holds the parts that look inside values.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/core/asset_error.h"
#include "host/core/data_asset.h"
#include "host/core/game_object.h"
#include "host/core/handle.h"
#include "host/core/json_fwd.h"
#include "host/core/load_context.h"
#include "host/core/math.h"

namespace host {

class Template;

template <typename T>
class Fields;

template <typename T>
concept Described = requires(Fields<T>& f) {
    T::Describe(f);
};

template <typename T>
const Fields<T>& FieldsOf();

// Reads one value of type V; specialised below for every supported kind.
template <typename V>
struct FieldReader;

template <typename V>
void ReadValue(V& out, const Json& j, LoadContext& ctx) {
    FieldReader<V>::Read(out, j, ctx);
}

// ---- value access: each fails through ctx with a message naming what was expected ----

bool IsNull(const Json& j);
bool ReadBool(const Json& j, LoadContext& ctx);
// A JSON integer within [min, max].
long long ReadInteger(const Json& j, LoadContext& ctx, long long min, long long max);
// A JSON number as a finite float; `problem` is the message for anything else. A magnitude beyond
// what a float holds is refused rather than turned into infinity.
float ReadFloat(const Json& j, LoadContext& ctx, std::string_view problem = "expected a number");
void ReadFloats(float* out, int count, const Json& j, LoadContext& ctx);
// The string as authored: a view of the loaded text, alive as long as the value is.
const std::string& ReadString(const Json& j, LoadContext& ctx);
// The length of a JSON array, and one of its elements.
std::size_t ReadArrayLength(const Json& j, LoadContext& ctx);
const Json& ArrayElement(const Json& j, std::size_t index);
// Calls `each` on every member of a JSON object, in file order, with the member's name as the field
// path segment; `problem` is the message when `j` is no object.
void ReadEachMember(const Json& j, LoadContext& ctx, std::string_view problem,
                    const std::function<void(const std::string& key, const Json& value)>& each);
// A reference to an object of the same file, by its "id": {"ref": "touchpad"}.
void ReadRefId(std::string& id, const Json& j, LoadContext& ctx);
// A template file: "prefabs/road.json"; null for none.
const Template* ReadTemplatePath(const Json& j, LoadContext& ctx);
// A data asset file: "settings/generation.json".
const DataAsset* ReadAssetPath(const Json& j, LoadContext& ctx);

// ---- readers ----

template <>
struct FieldReader<bool> {
    static void Read(bool& out, const Json& j, LoadContext& ctx) { out = ReadBool(j, ctx); }
};

template <std::integral V>
struct FieldReader<V> {
    static void Read(V& out, const Json& j, LoadContext& ctx) {
        out = static_cast<V>(ReadInteger(j, ctx, static_cast<long long>(std::numeric_limits<V>::min()),
                                         static_cast<long long>(std::numeric_limits<V>::max())));
    }
};

template <std::floating_point V>
struct FieldReader<V> {
    static void Read(V& out, const Json& j, LoadContext& ctx) { out = static_cast<V>(ReadFloat(j, ctx)); }
};

template <typename E>
requires std::is_enum_v<E>
struct FieldReader<E> {
    static void Read(E& out, const Json& j, LoadContext& ctx) {
        std::underlying_type_t<E> v{};
        FieldReader<std::underlying_type_t<E>>::Read(v, j, ctx);
        out = static_cast<E>(v);
    }
};

template <>
struct FieldReader<std::string> {
    static void Read(std::string& out, const Json& j, LoadContext& ctx) { out = ReadString(j, ctx); }
};

template <glm::length_t N>
struct FieldReader<glm::vec<N, float, glm::defaultp>> {
    static void Read(glm::vec<N, float, glm::defaultp>& out, const Json& j, LoadContext& ctx) {
        ReadFloats(&out[0], N, j, ctx);
    }
};

// Rotations are authored as Euler angles in degrees.
template <>
struct FieldReader<Quat> {
    static void Read(Quat& out, const Json& j, LoadContext& ctx) {
        Vec3 e{0.0f};
        ReadFloats(&e[0], 3, j, ctx);
        out = EulerToQuat(e);
    }
};

template <typename E, typename A>
struct FieldReader<std::vector<E, A>> {
    static void Read(std::vector<E, A>& out, const Json& j, LoadContext& ctx) {
        const std::size_t length = ReadArrayLength(j, ctx);
        out.clear();
        out.resize(length);
        for (std::size_t i = 0; i < length; ++i) {
            FieldScope scope(ctx, IndexSegment(i));
            ReadValue(out[i], ArrayElement(j, i), ctx);
        }
    }
};

// Plain records with a Describe: a nested object.
template <Described T>
struct FieldReader<T> {
    static void Read(T& out, const Json& j, LoadContext& ctx) { FieldsOf<T>().Read(out, j, ctx); }
};

template <typename T>
struct FieldReader<Handle<T>> {
    static void Read(Handle<T>& out, const Json& j, LoadContext& ctx) {
        if (IsNull(j)) {
            out = nullptr;
            return;
        }
        std::string id;
        ReadRefId(id, j, ctx);
        const std::string where = ctx.FieldPath();
        ctx.Defer([&out, id, where, &ctx] {
            GameObject* o = ctx.FindId(id);
            if (!o) throw AssetError(ctx.File(), where, "no object with id \"" + id + "\"");
            if constexpr (std::is_same_v<T, GameObject>) {
                out = o;
            } else {
                T* c = o->template GetComponent<T>();
                if (!c)
                    throw AssetError(ctx.File(), where,
                                     "object \"" + id + "\" has no component of the expected kind");
                out = c;
            }
        });
    }
};

template <>
struct FieldReader<const Template*> {
    static void Read(const Template*& out, const Json& j, LoadContext& ctx) {
        out = ReadTemplatePath(j, ctx);
    }
};

template <typename T>
requires std::is_base_of_v<DataAsset, T>
struct FieldReader<const T*> {
    static void Read(const T*& out, const Json& j, LoadContext& ctx) {
        const DataAsset* a = ReadAssetPath(j, ctx);
        out = dynamic_cast<const T*>(a);
        if (!out) ctx.Fail("asset is of another kind");
    }
};

}  // namespace host
