// An operation of a scene component bound by data, as a button's click action:
//   {"target": {"ref": "fail"}, "operation": "Continue"}
// The target is an object of the same file; the operation is one that a component of that object
// declares in its Describe (Fields::Operation). Both are checked once the file's objects exist.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/core/fields.h"
#include "host/core/handle.h"
#include "host/core/registry.h"

namespace host {

class BoundOperation {
  public:
    BoundOperation() = default;
    BoundOperation(Component& target, const ComponentOperation& operation)
        : target_(&target), operation_(&operation) {}

    // The first component of `object` (in component order) whose registered type declares
    // `operation`; none when no component does.
    static std::optional<BoundOperation> Find(GameObject& object, std::string_view operation);

    // Calls the operation on its component. A target destroyed meanwhile is skipped: false.
    bool Invoke() const;

    Component* Target() const { return target_.Get(); }
    // Empty for an unbound operation.
    std::string_view Name() const {
        return operation_ ? std::string_view(operation_->name) : std::string_view();
    }

  private:
    Handle<Component> target_;
    const ComponentOperation* operation_ = nullptr;  // owned by the component registry, which never shrinks
};

template <>
struct FieldReader<BoundOperation> {
    static void Read(BoundOperation& out, const Json& j, LoadContext& ctx);
};

}  // namespace host
