// Authored fields: each type lists its fields once, and one reader fills them from JSON with checks
// that name the file and field of any mistake.
//
//   struct Speed { float value = 1; static void Describe(host::Fields<Speed>& f) { f.Add("value",
//   &Speed::value); } };
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "host/core/asset_error.h"
#include "host/core/game_object.h"
#include "host/core/handle.h"
#include "host/core/math.h"

namespace host {

using Json = nlohmann::json;

class GameObject;
class Template;
class DataAsset;

// Where a reader is: file and field path, and the object ids of the file for references.
class LoadContext {
  public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& File() const { return file_; }
    std::string FieldPath() const;
    [[noreturn]] void Fail(const std::string& problem) const;

    void Push(std::string segment) { path_.push_back(std::move(segment)); }
    void Pop() { path_.pop_back(); }

    // References are resolved once every object of the file exists.
    void Defer(std::function<void()> resolve) { deferred_.push_back(std::move(resolve)); }
    void ResolveDeferred();
    void AddId(const std::string& id, GameObject& object);
    GameObject* FindId(const std::string& id) const;

  private:
    std::string file_;
    std::vector<std::string> path_;
    std::vector<std::function<void()>> deferred_;
    std::unordered_map<std::string, GameObject*> ids_;
};

// "[3]": the path segment of an array element.
inline std::string IndexSegment(std::size_t index) {
    std::string segment(1, '[');
    segment += std::to_string(index);
    segment += ']';
    return segment;
}

// Scoped field-path segment.
class FieldScope {
  public:
    FieldScope(LoadContext& ctx, std::string segment) : ctx_(ctx) { ctx_.Push(std::move(segment)); }
    ~FieldScope() { ctx_.Pop(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

  private:
    LoadContext& ctx_;
};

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

template <typename T>
class Fields {
  public:
    template <typename M>
    Fields& Add(std::string name, M T::*member) {
        return Push(std::move(name), member, true);
    }
    template <typename M>
    Fields& Optional(std::string name, M T::*member) {
        return Push(std::move(name), member, false);
    }
    // A check over the whole value after its fields are read; call ctx.Fail to reject it.
    Fields& Check(std::function<void(T&, LoadContext&)> check) {
        checks_.push_back(std::move(check));
        return *this;
    }

    // An operation that data may bind by name, such as a button's click action:
    // f.Operation("Continue", &Fail::Continue). Anything callable with a T& serves; a later declaration
    // of the same name (a derived type's) replaces the earlier one.
    template <typename F>
    requires std::invocable<F&, T&> Fields& Operation(std::string name, F call) {
        std::function<void(T&)> wrapped = [call](T& obj) mutable { std::invoke(call, obj); };
        for (auto& op : operations_) {
            if (op.name == name) {
                op.call = std::move(wrapped);
                return *this;
            }
        }
        operations_.push_back({std::move(name), std::move(wrapped)});
        return *this;
    }
    struct NamedOperation {
        std::string name;
        std::function<void(T&)> call;
    };
    const std::vector<NamedOperation>& Operations() const { return operations_; }

    // Reads every described field of `obj` from the object `j`. Keys in `ignored` belong to the caller.
    void Read(T& obj, const Json& j, LoadContext& ctx,
              std::initializer_list<std::string_view> ignored = {}) const {
        if (!j.is_object()) ctx.Fail("expected an object");
        for (const auto& f : fields_) {
            auto it = j.find(f.name);
            if (it == j.end()) {
                if (f.required) {
                    FieldScope scope(ctx, f.name);
                    ctx.Fail("missing field");
                }
                continue;
            }
            FieldScope scope(ctx, f.name);
            f.read(obj, *it, ctx);
        }
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const auto& f : fields_) known = known || f.name == key;
            for (auto k : ignored) known = known || k == key;
            if (!known) {
                FieldScope scope(ctx, key);
                ctx.Fail("unknown field");
            }
        }
        for (const auto& check : checks_) check(obj, ctx);
    }

  private:
    struct Field {
        std::string name;
        bool required;
        std::function<void(T&, const Json&, LoadContext&)> read;
    };
    template <typename M>
    Fields& Push(std::string name, M T::*member, bool required) {
        fields_.push_back({std::move(name), required, [member](T& obj, const Json& j, LoadContext& ctx) {
                               ReadValue(obj.*member, j, ctx);
                           }});
        return *this;
    }
    std::vector<Field> fields_;
    std::vector<std::function<void(T&, LoadContext&)>> checks_;
    std::vector<NamedOperation> operations_;
};

template <typename T>
const Fields<T>& FieldsOf() {
    static const Fields<T> fields = [] {
        Fields<T> f;
        if constexpr (Described<T>) T::Describe(f);
        return f;
    }();
    return fields;
}

// ---- readers ----

template <>
struct FieldReader<bool> {
    static void Read(bool& out, const Json& j, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        out = j.get<bool>();
    }
};

template <std::integral V>
struct FieldReader<V> {
    static void Read(V& out, const Json& j, LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail("expected an integer");
        const auto v = j.get<long long>();
        if (v < static_cast<long long>(std::numeric_limits<V>::min()) ||
            v > static_cast<long long>(std::numeric_limits<V>::max())) {
            ctx.Fail("integer out of range");
        }
        out = static_cast<V>(v);
    }
};

// A JSON number as a finite float; `problem` is the message for anything else. A magnitude beyond
// what a float holds is refused rather than turned into infinity.
float ReadFloat(const Json& j, LoadContext& ctx, std::string_view problem = "expected a number");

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
    static void Read(std::string& out, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a string");
        out = j.get<std::string>();
    }
};

template <glm::length_t N>
struct FieldReader<glm::vec<N, float, glm::defaultp>> {
    static void Read(glm::vec<N, float, glm::defaultp>& out, const Json& j, LoadContext& ctx);
};

void ReadFloats(float* out, int count, const Json& j, LoadContext& ctx);

template <glm::length_t N>
void FieldReader<glm::vec<N, float, glm::defaultp>>::Read(glm::vec<N, float, glm::defaultp>& out,
                                                          const Json& j, LoadContext& ctx) {
    ReadFloats(&out[0], N, j, ctx);
}

// Rotations are authored as Euler angles in degrees.
template <>
struct FieldReader<Quat> {
    static void Read(Quat& out, const Json& j, LoadContext& ctx) {
        Vec3 e{0.0f};
        ReadFloats(&e[0], 3, j, ctx);
        out = EulerToQuat(e);
    }
};

template <typename E>
struct FieldReader<std::vector<E>> {
    static void Read(std::vector<E>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array");
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, IndexSegment(i));
            ReadValue(out[i], j[i], ctx);
        }
    }
};

// Plain records with a Describe: a nested object.
template <Described T>
struct FieldReader<T> {
    static void Read(T& out, const Json& j, LoadContext& ctx) { FieldsOf<T>().Read(out, j, ctx); }
};

// A reference to an object of the same file, by its "id": {"ref": "touchpad"}.
void ReadRefId(std::string& id, const Json& j, LoadContext& ctx);

template <typename T>
struct FieldReader<Handle<T>> {
    static void Read(Handle<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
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

// A template file: "prefabs/road.json".
const Template* ReadTemplatePath(const Json& j, LoadContext& ctx);
template <>
struct FieldReader<const Template*> {
    static void Read(const Template*& out, const Json& j, LoadContext& ctx) {
        out = ReadTemplatePath(j, ctx);
    }
};

// A data asset file: "settings/generation.json".
const DataAsset* ReadAssetPath(const Json& j, LoadContext& ctx);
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
