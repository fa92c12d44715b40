// The JSON value in full, for the source files that look inside one; headers use json_fwd.h.
#pragma once

#include <nlohmann/json.hpp>

#include "host/core/json_fwd.h"
