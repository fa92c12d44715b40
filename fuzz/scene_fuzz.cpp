// Scene files: any bytes give the scene's objects built and discarded, or an AssetError.
#include "object_fuzz.h"

#include "host/core/json.h"

// The harness passes as long as nothing but an AssetError is thrown, since other exceptions are
// not caught here and end the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const host::Json scene = host::Resources::ParseJson(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
        host::LoadContext ctx("fuzz.json");
        // Checked in this order so that "objects" is looked up only on a JSON object known to hold
        // that key.
        if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
            ctx.Fail("expected an array of objects");
        }
        for (std::size_t i = 0; i < scene["objects"].size(); ++i) {
            host::FieldScope item(ctx, host::IndexSegment(i));
            fuzz::BuildAndDiscard(scene["objects"][i], ctx);
        }
    } catch (const host::AssetError&) {
    }
    // Runs after a successful build and after a swallowed AssetError alike, so a half-built scene
    // must leave nothing behind either.
    fuzz::CheckNothingLeft();
    return 0;
}
