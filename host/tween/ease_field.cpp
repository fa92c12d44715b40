/*
 * Turns a JSON string into an Ease through EaseFromName and reports a non-string or an unknown
 * name to the load context.
 */
#include "host/tween/ease_field.h"

#include <optional>
#include <string>

#include "host/core/fields.h"
#include "host/core/json.h"

namespace host {

void FieldReader<Ease>::Read(Ease& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected the name of an ease, such as \"InSine\"");
    const std::string name = j.get<std::string>();
    const std::optional<Ease> ease = EaseFromName(name);
    if (!ease) {
        std::string known;
        // Relies on the enum values running from 0 without gaps, up to kEaseCount.
        for (int i = 0; i < kEaseCount; ++i) {
            if (i > 0) known += ", ";
            known += EaseName(static_cast<Ease>(i));
        }
        ctx.Fail("unknown ease \"" + name + "\"; expected one of " + known);
    }
    out = *ease;
}

}  // namespace host
