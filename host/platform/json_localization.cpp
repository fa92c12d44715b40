/*
 * Serves texts from one JSON file per language. The constructor lists the folder once, and
 * SetLanguage accepts only names from that list. Table reads a file on first use and keeps it in
 * loaded_, a std::map whose entries stay put, so english_ and currentTable_ can point into it
 * while more languages are added. GetText passes both tables to fallback_, which picks the text.
 */
#include "host/platform/json_localization.h"

#include <algorithm>
#include <system_error>

#include "host/core/asset_error.h"
#include "host/core/log.h"
#include "host/core/resources.h"

namespace host {
namespace {

constexpr std::string_view kModule = "localization";
constexpr std::string_view kExtension = ".json";

// Language names are looked up in this list, never joined into a path: a stored or typed name cannot
// reach a file outside the folder.
std::vector<std::string> ListLanguages(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads make a missing folder end the loop with a logged error instead of
    // an exception, leaving the list empty.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == kExtension && it->is_regular_file(error))
            names.push_back(it->path().stem().string());
    }
    if (error) Log::Error(kModule, "cannot list " + folder.string() + ": " + error.message());
    // Directory iteration has no defined order, so Languages() gets its name order here.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::filesystem::path JsonLocalization::DefaultFolder() {
    return Resources::Root() / Folder;
}

JsonLocalization::JsonLocalization(std::filesystem::path folder)
    : folder_(std::move(folder)), languages_(ListLanguages(folder_)) {
    if (std::find(languages_.begin(), languages_.end(), DefaultLanguage) == languages_.end()) {
        Log::Error(kModule, "no " + (folder_ / DefaultLanguage).string() + ".json; texts show their keys");
        return;
    }
    // Null if the file fails to load; currentTable_ is then null too, and Resolve is handed both
    // nulls.
    english_ = Table(DefaultLanguage);
    currentTable_ = english_;
}

const std::string& JsonLocalization::GetText(std::string_view key) {
    return fallback_.Resolve(key, current_, currentTable_, english_);
}

void JsonLocalization::SetLanguage(std::string_view name) {
    if (name == current_) return;
    const auto known = std::find(languages_.begin(), languages_.end(), name);
    if (known == languages_.end()) {
        Log::Warning(kModule, "unknown language \"" + std::string(name) + "\"; staying in " + current_);
        return;
    }
    const TextTable* table = Table(*known);
    // Nothing has changed yet at this point, so after a failed load current_, currentTable_ and
    // version_ still belong together.
    if (!table) return;
    current_ = *known;
    currentTable_ = table;
    ++version_;
}

const TextTable* JsonLocalization::Table(const std::string& language) {
    if (auto it = loaded_.find(language); it != loaded_.end()) return &it->second;
    const auto file = folder_ / (language + std::string(kExtension));
    try {
        return &loaded_.emplace(language, LoadTextTable(file)).first->second;
    } catch (const AssetError& e) {
        // Not cached: a mended file is read on the next try.
        Log::Error(kModule, std::string(e.what()) + "; " + language + " is not available");
        return nullptr;
    }
}

}  // namespace host
