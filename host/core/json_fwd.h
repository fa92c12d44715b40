// The JSON value type by name only: headers that pass values along include this, not the library.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace host {

using Json = nlohmann::json;

}  // namespace host
