// The sharing service: a picture of the whole window, and the share sheet for a picture and a message.
#pragma once

#include <filesystem>
#include <string_view>

#include "host/core/service_slot.h"

namespace host {

class Sharing : public InstalledService<Sharing> {
  public:
    virtual ~Sharing() = default;
    // Captures the whole window as it was last drawn (call it after the frame is drawn) and writes it
    // as "<name>.png" in the data folder, replacing an earlier one. Returns the picture's path; `name`
    // must be a plain file name without extension.
    virtual std::filesystem::path SaveScreenshot(std::string_view name) = 0;
    // Offers the picture with the message (and the subject, where the platform has one) to the user.
    virtual void Share(const std::filesystem::path& image, std::string_view message,
                       std::string_view subject) = 0;

    // What Get says when no service is installed.
    static constexpr const char* kNotInstalled =
        "host::Sharing::Get(): no sharing service installed. Call host::Sharing::Set() at start-up "
        "(DesktopSharing in the game, RecordingSharing in tests).\n";
};

}  // namespace host
