// Localization from texts held in memory, for tests: the same fallbacks as the desktop service.
#pragma once

#include <map>
#include <string>

#include "host/core/log.h"
#include "host/platform/localization.h"
#include "host/platform/text_table.h"

namespace host {

// Holds every table from construction on and looks them up by name at each call, so there is no
// loading step that can fail.
class MapLocalization final : public Localization {
  public:
    using Languages = std::map<std::string, TextTable, std::less<>>;

    explicit MapLocalization(Languages languages) : languages_(std::move(languages)) {}

    const std::string& GetText(std::string_view key) override {
        // Either lookup can give null: a map without English still starts with English as its
        // current language.
        return fallback_.Resolve(key, current_, Find(current_), Find(DefaultLanguage));
    }
    void SetLanguage(std::string_view name) override {
        if (name == current_) return;
        if (!languages_.contains(name)) {
            Log::Warning("localization",
                         "unknown language \"" + std::string(name) + "\"; staying in " + current_);
            return;
        }
        // Reached only for a name the map holds, so version_ grows only on a real change.
        current_ = std::string(name);
        ++version_;
    }
    const std::string& CurrentLanguage() const override { return current_; }
    std::uint64_t Version() const override { return version_; }

  private:
    // The map's std::less<> lets a string_view be looked up without building a std::string.
    const TextTable* Find(std::string_view language) const {
        const auto it = languages_.find(language);
        return it == languages_.end() ? nullptr : &it->second;
    }

    Languages languages_;
    std::string current_ = DefaultLanguage;
    std::uint64_t version_ = 1;
    TextFallback fallback_;
};

}  // namespace host
