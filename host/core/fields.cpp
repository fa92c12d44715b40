/*
 * Matches one JSON object against a type's field list in two passes: the first walks the list and
 * reads what is present, the second walks the keys and refuses unknown ones.
 */
#include "host/core/fields.h"

#include "host/core/json.h"

namespace host {

void FieldList::ReadFields(void* obj, const Json& j, LoadContext& ctx,
                           std::initializer_list<std::string_view> ignored) const {
    if (!j.is_object()) ctx.Fail("expected an object");
    for (const auto& f : fields_) {
        auto it = j.find(f.name);
        if (it == j.end()) {
            if (f.required) {
                FieldScope scope(ctx, f.name);
                ctx.Fail("missing field");
            }
            // An absent optional field leaves the member untouched, so its default stays.
            continue;
        }
        FieldScope scope(ctx, f.name);
        f.read(obj, *it, ctx);
    }
    // Catches a misspelt optional key, which the first pass would silently treat as absent.
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const auto& f : fields_) known = known || f.name == key;
        for (auto k : ignored) known = known || k == key;
        if (!known) {
            FieldScope scope(ctx, key);
            ctx.Fail("unknown field");
        }
    }
}

}  // namespace host
