// Shader property names interned once into small integer ids, so per-frame material access never
// compares strings.
#pragma once

#include <string>
#include <string_view>

namespace host {

class ShaderProperty {
  public:
    // The same name always gives the same id (ids start at 1; 0 is never a property).
    static int ToId(std::string_view name);
    // The name an id was interned from; empty for an id that was never handed out.
    static const std::string& NameOf(int id);
};

}  // namespace host
