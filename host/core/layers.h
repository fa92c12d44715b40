// Layer numbers 0–31 and the current engine's names for them ("Default" 0, "UI" 5; the project names
// the rest in data).
#pragma once

#include <string>
#include <string_view>

namespace host {

class Layers {
  public:
    static constexpr int Count = 32;
    static constexpr int Default = 0;
    static constexpr int UI = 5;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
};

}  // namespace host
