/*
 * Fills a hash table from a language's JSON file, stopping at the first fault, so a caller gets a
 * complete table or an AssetError. Resolve tries the current language's table, then the English
 * one, then falls back to the key. Every miss in the current table passes through reported_, which
 * limits the warnings and also stores the key that may be returned.
 */
#include "host/platform/text_table.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "host/core/asset_error.h"
#include "host/core/log.h"
#include "host/platform/localization.h"

namespace host {
namespace {

constexpr std::string_view kModule = "localization";

const std::string* Find(const TextTable* table, std::string_view key) {
    if (!table) return nullptr;
    const auto it = table->find(key);
    return it == table->end() ? nullptr : &it->second;
}

}  // namespace

TextTable LoadTextTable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file.string(), "", "cannot be opened");
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw AssetError(file.string(), "", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) throw AssetError(file.string(), "", "expected an object of key → text");
    TextTable table;
    for (const auto& [key, text] : root.items()) {
        if (!text.is_string()) throw AssetError(file.string(), key, "expected a text");
        table.emplace(key, text.get<std::string>());
    }
    return table;
}

const std::string& TextFallback::Resolve(std::string_view key, std::string_view language,
                                         const TextTable* current, const TextTable* english) {
    if (const std::string* text = Find(current, key)) return *text;
    const std::string* fallback = Find(english, key);
    // The insertion succeeds only for a new pair, so a repeated miss logs nothing; either way the
    // iterator points at the stored pair.
    const auto [reported, first] = reported_.emplace(std::string(language), std::string(key));
    if (first) {
        const bool isEnglish = language == Localization::DefaultLanguage;
        std::string message = "no text for \"" + std::string(key) + "\" in " + std::string(language);
        if (!isEnglish) message += fallback ? "; showing the English text" : " nor in English";
        if (!fallback) message += "; showing the key";
        Log::Warning(kModule, message);
    }
    // The key is returned from the set, whose nodes never move; a reference to a string built here
    // would dangle.
    return fallback ? *fallback : reported->second;
}

}  // namespace host
