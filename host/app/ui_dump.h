// The UI dump of the command line: every active UI object as one JSON document.
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "host/core/engine.h"

namespace host {

// [{"name":..,"path":..,"rect":[x,y,w,h],"hit":bool,"text":..,"fill":..,"alpha":..}, ...] in hierarchy
// order; rect in pixels of the 540×960 surface (y down); text, fill and alpha only where an object's
// graphics apply them.
nlohmann::ordered_json UiDump(const Engine& engine);
// Writes UiDump to `file`; false with the reason in `error`.
bool WriteUiDump(const Engine& engine, const std::filesystem::path& file, std::string& error);

}  // namespace host
