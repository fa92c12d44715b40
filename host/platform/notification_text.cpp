/*
 * Builds the strings handed to the desktop: a notification's text without blank lines, and an
 * argument with its dollar signs doubled.
 */
#include "host/platform/desktop_notifiers.h"

namespace host {

std::string NotificationText(const NotificationContent& content) {
    if (content.subtitle.empty()) return content.body;
    if (content.body.empty()) return content.subtitle;
    return content.subtitle + "\n" + content.body;
}

std::string SystemdLiteral(std::string_view argument) {
    std::string literal;
    for (const char c : argument) {
        // For example, $5 becomes $$5.
        if (c == '$') literal += '$';
        literal += c;
    }
    return literal;
}

}  // namespace host
