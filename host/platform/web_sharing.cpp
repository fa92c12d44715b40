#include "host/platform/web_sharing.h"

#include <emscripten.h>

#include <string>
#include <system_error>

#include "host/platform/platform_trace.h"

namespace host {
namespace {

// The share sheet needs the user's recent gesture, which the tap that asked for the share gives.
// The body is JavaScript.
// clang-format off
EM_JS(void, quarro_share, (const char* image, const char* message, const char* subject), {
    const path = UTF8ToString(image);
    const text = UTF8ToString(message);
    const title = UTF8ToString(subject);
    const data = {text : text, title : title};
    try {
        if (path) {
            const bytes = FS.readFile(path);
            const file = new File([bytes], path.substring(path.lastIndexOf("/") + 1), {type : "image/png"});
            if (navigator.canShare && navigator.canShare({files : [file]})) data.files = [file];
        }
    } catch (e) {
        console.warn("quarro: no picture to share at " + path);
    }
    if (navigator.share) {
        navigator.share(data).catch(function(e) { console.warn("quarro: share: " + e); });
    } else if (navigator.clipboard) {
        navigator.clipboard.writeText(text).catch(function(e) { console.warn("quarro: clipboard: " + e); });
    }
});
// clang-format on

}  // namespace

void WebSharing::Share(const std::filesystem::path& image, std::string_view message,
                       std::string_view subject) {
    TracePlatform("share", {image.string(), message, subject});
    std::error_code error;
    const bool hasImage = !image.empty() && std::filesystem::is_regular_file(image, error);
    quarro_share(hasImage ? image.c_str() : "", std::string(message).c_str(), std::string(subject).c_str());
}

}  // namespace host
