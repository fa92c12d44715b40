// A sound clip: a WAV file of the assets, authored by its path ("audio/click.wav"); an empty path is no
// clip.
#pragma once

#include <string>

#include "host/core/fields_fwd.h"

namespace host {

struct AudioClip {
    std::string path;  // under the assets folder

    bool Empty() const { return path.empty(); }
    // The file's name without its folder and extension: "click".
    std::string Name() const;

    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

// A string naming a file of the assets, or null or "" for no clip.
template <>
struct FieldReader<AudioClip> {
    static void Read(AudioClip& out, const Json& j, LoadContext& ctx);
};

}  // namespace host
