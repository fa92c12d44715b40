// Eases in authored files are read by name ("InSine", "OutBack", ...), not by number.
#pragma once

#include "host/core/fields_fwd.h"
#include "host/tween/ease.h"

namespace host {

template <>
struct FieldReader<Ease> {
    static void Read(Ease& out, const Json& j, LoadContext& ctx);
};

}  // namespace host
