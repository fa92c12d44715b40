// Authored fields: each type lists its fields once, and one reader fills them from JSON with checks
// that name the file and field of any mistake. Light to include: no JSON library comes with it.
//
//   struct Speed { float value = 1; static void Describe(host::Fields<Speed>& f) { f.Add("value",
//   &Speed::value); } };
#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/field_readers.h"

namespace host {

// The part of a field list that does not depend on the described type: the object's keys are matched
// to fields here, once, for every type.
class FieldList {
  protected:
    using ReadField = std::function<void(void* obj, const Json& j, LoadContext& ctx)>;

    void AddField(std::string name, bool required, ReadField read) {
        fields_.push_back({std::move(name), required, std::move(read)});
    }
    // Reads every field of `obj` from the object `j`: a missing required field or a key that is no
    // field (nor one of `ignored`) fails.
    void ReadFields(void* obj, const Json& j, LoadContext& ctx,
                    std::initializer_list<std::string_view> ignored) const;

  private:
    struct Field {
        std::string name;
        bool required;
        ReadField read;
    };
    std::vector<Field> fields_;
};

template <typename T>
class Fields : private FieldList {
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
        ReadFields(&obj, j, ctx, ignored);
        for (const auto& check : checks_) check(obj, ctx);
    }

  private:
    template <typename M>
    Fields& Push(std::string name, M T::*member, bool required) {
        AddField(std::move(name), required, [member](void* obj, const Json& j, LoadContext& ctx) {
            ReadValue(static_cast<T*>(obj)->*member, j, ctx);
        });
        return *this;
    }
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

}  // namespace host
