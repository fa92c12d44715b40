/*
 * Turns an object id and an operation name from JSON into a component and operation pair that can
 * be called later. Read checks the shape at once but defers the lookup through ctx, because the
 * target object may not exist yet; the deferred step then uses Find and fills the result.
 */
#include "host/core/bound_operation.h"

#include <typeindex>

#include "host/core/json.h"

namespace host {

std::optional<BoundOperation> BoundOperation::Find(GameObject& object, std::string_view operation) {
    for (const auto& component : object.Components()) {
        const Component& held = *component;
        // typeid on a reference to a polymorphic base gives the derived type, which is the
        // registry's key; a component of an unregistered type is passed over.
        const ComponentType* type = ComponentRegistry::Find(std::type_index(typeid(held)));
        if (!type) continue;
        if (const ComponentOperation* op = type->FindOperation(operation))
            return BoundOperation(*component, *op);
    }
    return std::nullopt;
}

bool BoundOperation::Invoke() const {
    // Null for a destroyed target as well as for a default-made binding.
    Component* target = target_.Get();
    if (!target || !operation_) return false;
    operation_->call(*target);
    return true;
}

void FieldReader<BoundOperation>::Read(BoundOperation& out, const Json& j, LoadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("expected {\"target\": {\"ref\": \"<object id>\"}, \"operation\": \"<name>\"}");
    for (const auto& [key, value] : j.items()) {
        if (key != "target" && key != "operation") {
            FieldScope scope(ctx, key);
            ctx.Fail("unknown field");
        }
    }
    std::string id;
    std::string operation;
    std::string targetPath;
    std::string operationPath;
    {
        FieldScope scope(ctx, "target");
        if (!j.contains("target")) ctx.Fail("missing field");
        ReadRefId(id, j["target"], ctx);
        targetPath = ctx.FieldPath();
    }
    {
        FieldScope scope(ctx, "operation");
        if (!j.contains("operation")) ctx.Fail("missing field");
        ReadValue(operation, j["operation"], ctx);
        operationPath = ctx.FieldPath();
    }
    // The paths are copied while their scopes are open, so a late error still names the right
    // field. out and ctx are held by reference: both must stay in place until this runs.
    ctx.Defer([&out, &ctx, id, operation, targetPath, operationPath] {
        GameObject* object = ctx.FindId(id);
        if (!object) throw AssetError(ctx.File(), targetPath, "no object with id \"" + id + "\"");
        std::optional<BoundOperation> bound = BoundOperation::Find(*object, operation);
        if (!bound) {
            throw AssetError(
                ctx.File(), operationPath,
                "object \"" + id + "\" has no component with an operation \"" + operation + "\"");
        }
        out = *bound;
    });
}

}  // namespace host
