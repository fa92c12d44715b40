// The localization service: the text of a key in the current language, and the language by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/core/service_slot.h"

namespace host {

class Localization : public InstalledService<Localization> {
  public:
    // The language every session starts in, and the one behind every missing text.
    static constexpr const char* DefaultLanguage = "English";

    virtual ~Localization() = default;
    // The key's text in the current language; the English text when the language lacks it, the key
    // itself when English lacks it too. The text is the service's own (no copy is made per call) and
    // stays valid while the service lives.
    virtual const std::string& GetText(std::string_view key) = 0;
    // "English", "Portuguese", "Spanish", ...: a language that cannot be had is logged and ignored.
    virtual void SetLanguage(std::string_view name) = 0;
    virtual const std::string& CurrentLanguage() const = 0;
    // Grows at every change of language and is never 0: a text that remembers the version it was
    // read at knows when to read again (0 can mean "never read").
    virtual std::uint64_t Version() const = 0;

    // What Get says when no service is installed.
    static constexpr const char* kNotInstalled =
        "host::Localization::Get(): no localization service installed. Call host::Localization::Set() at "
        "start-up (JsonLocalization in the game, MapLocalization in tests).\n";
};

}  // namespace host
