#include "host/platform/web_sharing.h"

#include <emscripten.h>

#include <string>
#include <system_error>

#include "host/platform/platform_trace.h"

namespace host {
namespace {

// The share sheet needs the user's recent gesture, which the tap that asked for the share gives. Where
// the browser cannot share a file, the picture is offered as a download and the message goes on the
// clipboard. The body is JavaScript.
// clang-format off
EM_JS(void, quarro_share, (const char* image, const char* message, const char* subject), {
    const path = UTF8ToString(image);
    const text = UTF8ToString(message);
    const title = UTF8ToString(subject);
    let file = null;
    if (path) {
        try {
            file = new File([FS.readFile(path)], path.substring(path.lastIndexOf("/") + 1), {type : "image/png"});
        } catch (e) {
            console.warn("quarro: no picture to share at " + path);
        }
    }
    function Offer() {
        if (file) {
            const url = URL.createObjectURL(file);
            const link = document.createElement("a");
            link.href = url;
            link.download = file.name;
            link.style.display = "none";
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
        }
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(text).catch(function(e) { console.warn("quarro: clipboard: " + e); });
        } else {
            console.warn("quarro: this browser has no clipboard for the message");
        }
    }
    const data = {text : text};
    if (title) data.title = title;
    if (file) data.files = [file];
    const sheet = navigator.share && navigator.canShare && navigator.canShare(file ? {files : [file]} : data);
    if (!sheet) {
        Offer();
        return;
    }
    navigator.share(data).catch(function(e) {
        // The player closing the sheet is an answer; anything else gets the other way.
        if (e.name === "AbortError") return;
        console.warn("quarro: share: " + e);
        Offer();
    });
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
