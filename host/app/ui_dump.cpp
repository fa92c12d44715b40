/*
 * Turns the inspector's list of active UI nodes into ordered JSON, one object per node, and writes
 * it to a file as indented text. Ordered JSON keeps the keys in the order they are assigned.
 */
#include "host/app/ui_dump.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/ui/ui_inspector.h"

namespace host {
namespace {

// Rounds to two decimals in double, so 0.333333 prints as 0.33 without a float's stray digits.
double Rounded(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

}  // namespace

nlohmann::ordered_json UiDump(const Engine& engine) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const UiNode& node : UiInspector::ActiveNodes(engine)) {
        nlohmann::ordered_json j;
        j["name"] = node.object->Name();
        j["path"] = node.path;
        j["rect"] = {Rounded(node.rect.x), Rounded(node.rect.y), Rounded(node.rect.width),
                     Rounded(node.rect.height)};
        j["hit"] = node.hitTestable;
        // An optional value that is absent leaves its key out instead of writing null.
        if (node.text) j["text"] = *node.text;
        if (node.fillAmount) j["fill"] = Rounded(*node.fillAmount);
        if (node.alpha) j["alpha"] = Rounded(*node.alpha);
        out.push_back(std::move(j));
    }
    return out;
}

bool WriteUiDump(const Engine& engine, const std::filesystem::path& file, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the UI dump to " + file.string();
        return false;
    }
    out << UiDump(engine).dump(1) << "\n";
    // Flushing here brings out write errors, such as a full disk, that buffering would hide until
    // the destructor.
    if (!out.flush()) {
        error = "writing the UI dump to " + file.string() + " failed";
        return false;
    }
    return true;
}

}  // namespace host
