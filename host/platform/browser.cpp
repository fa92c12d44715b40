/*
 * Decides by scanning the text alone whether it is an http or https address with a host; nothing
 * is resolved or fetched.
 */
#include "host/platform/browser.h"

#include <cctype>
#include <string>

namespace host {

bool IsWebAddress(std::string_view address) {
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    std::string scheme;
    const std::size_t colon = address.find("://");
    if (colon == std::string_view::npos) return false;
    for (const char c : address.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = address.substr(colon + 3);
    const std::size_t end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    // A host is needed; user information before it ("user@") is not taken.
    return !authority.empty() && authority.find('@') == std::string_view::npos && authority[0] != ':';
}

}  // namespace host
