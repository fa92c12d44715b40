// Template (prefab) files: any bytes give a built-and-discarded object tree or an AssetError.
#include "object_fuzz.h"

#include "host/core/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const host::Json j = host::Resources::ParseJson(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
        host::LoadContext ctx("fuzz.json");
        fuzz::BuildAndDiscard(j, ctx);
    } catch (const host::AssetError&) {
    }
    fuzz::CheckNothingLeft();
    return 0;
}
