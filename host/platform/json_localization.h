// Desktop localization: one JSON file per language, <folder>/<Language>.json, a flat object of
// key → text. English is read at once; another language when it is first chosen.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/platform/localization.h"
#include "host/platform/text_table.h"

namespace host {

class JsonLocalization final : public Localization {
  public:
    // Under the asset folder.
    static constexpr const char* Folder = "i18n";
    static std::filesystem::path DefaultFolder();

    // A missing or malformed English file is logged; keys then show as themselves.
    explicit JsonLocalization(std::filesystem::path folder = DefaultFolder());

    const std::string& GetText(std::string_view key) override;
    // Only names with a file in the folder are languages; a malformed file is logged with its path and
    // the language stays as it was.
    void SetLanguage(std::string_view name) override;
    const std::string& CurrentLanguage() const override { return current_; }
    std::uint64_t Version() const override { return version_; }

    // The languages with a file in the folder, in name order.
    const std::vector<std::string>& Languages() const { return languages_; }

  private:
    // The language's table, read on first use; null when its file is malformed.
    const TextTable* Table(const std::string& language);

    std::filesystem::path folder_;
    std::vector<std::string> languages_;
    std::map<std::string, TextTable, std::less<>> loaded_;
    std::string current_ = DefaultLanguage;
    const TextTable* currentTable_ = nullptr;
    const TextTable* english_ = nullptr;
    std::uint64_t version_ = 1;
    TextFallback fallback_;
};

}  // namespace host
