// Input scripts (--input): any bytes give a script or an InputScriptError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto script =
            host::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
        for (const host::ScriptEvent& e : script.Events()) {
            if (e.frame < 0) __builtin_trap();
        }
    } catch (const host::InputScriptError&) {
    }
    return 0;
}
