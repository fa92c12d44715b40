/*
 * Turns an authored string into a clip and checks at load time that the file exists, so a wrong
 * path is reported with its field before anything tries to play it.
 */
#include "host/audio/audio_clip.h"

#include <filesystem>

#include "host/core/json.h"
#include "host/core/resources.h"

namespace host {

std::string AudioClip::Name() const {
    return std::filesystem::path(path).stem().string();
}

void FieldReader<AudioClip>::Read(AudioClip& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) ctx.Fail("expected the path of a sound file, or null");
    out.path = j.get<std::string>();
    if (out.path.empty()) return;
    // With an error code the check does not throw; a failed lookup counts as a missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(Resources::Root() / out.path, ec))
        ctx.Fail("no sound file \"" + out.path + "\" in the assets");
}

}  // namespace host
