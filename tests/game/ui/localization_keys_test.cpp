// Every text key the game uses exists in every language, and the languages hold the same keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/ui/store_button.h"
#include "game/ui/succeed.h"
#include "host/core/json.h"
#include "host/core/resources.h"
#include "host/platform/json_localization.h"
#include "host/platform/text_table.h"

namespace gametest {
namespace {

// Gathers the text keys in use and checks them against the table of each language listed here. The
// keys come from two places: constants in the UI classes, and label nodes found by walking the
// JSON of the scenes and prefabs. One test looks up each gathered key in each language, and the
// other compares the languages' whole key sets with the English one.
constexpr const char* kLanguages[] = {"English", "Portuguese", "Spanish"};

// The keys of every LocalizedText in a scene or template document.
void CollectLabelKeys(const host::Json& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        // A node without a type gives "" and is passed over. A label or toast without a key
        // throws, which fails the test instead of hiding the gap.
        if (const std::string type = node.value("type", ""); type == "LocalizedText" || type == "Toast")
            keys.insert(node.at("key").get<std::string>());
        // Goes on into the members of a label as well, so nested nodes are found at whatever depth
        // they stand.
        for (const auto& [name, value] : node.items()) CollectLabelKeys(value, keys);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectLabelKeys(value, keys);
    }
}

std::set<std::string> UsedKeys() {
    // These keys are named in code, so the walk through the documents need not meet them.
    std::set<std::string> keys{Quarro::UI::Succeed::WinKey, Quarro::UI::Succeed::RewardKey,
                               Quarro::UI::StoreButton::EquipKey};
    for (const char* key : Quarro::UI::Succeed::ShareMessageKeys) keys.insert(key);
    const std::filesystem::path root = host::Resources::Root();
    for (const char* folder : {"scenes", "prefabs"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json") continue;
            const auto relative = std::filesystem::relative(entry.path(), root).generic_string();
            CollectLabelKeys(host::Resources::LoadJson(relative), keys);
        }
    }
    return keys;
}

host::TextTable Language(const char* name) {
    return host::LoadTextTable(host::JsonLocalization::DefaultFolder() / (std::string(name) + ".json"));
}

TEST(LocalizationKeys, EveryUsedKeyHasATextInEveryLanguage) {
    const std::set<std::string> used = UsedKeys();
    // Guards against a walk that finds nothing, which would let the loops below pass with little
    // to check.
    EXPECT_GE(used.size(), 12u) << "the scene's labels were found";
    for (const char* language : kLanguages) {
        const host::TextTable table = Language(language);
        for (const std::string& key : used) {
            auto it = table.find(key);
            // Must stop the test, because the next line reads through the iterator.
            ASSERT_NE(it, table.end()) << language << " lacks \"" << key << "\"";
            EXPECT_FALSE(it->second.empty()) << language << ": \"" << key << "\" is empty";
        }
    }
}

TEST(LocalizationKeys, TheLanguagesHoldTheSameKeysAndNumberMarks) {
    const host::TextTable english = Language("English");
    for (const char* language : kLanguages) {
        const host::TextTable table = Language(language);
        std::set<std::string> a, b;
        for (const auto& [key, text] : english) a.insert(key);
        for (const auto& [key, text] : table) b.insert(key);
        EXPECT_EQ(a, b) << language;
        // Both texts must keep the "<#>" mark in each language, so a translation that drops it
        // fails here.
        for (const char* key : {"Game/Win", "Game/WinReward"})
            EXPECT_NE(table.at(key).find("<#>"), std::string::npos) << language << " " << key;
    }
}

}  // namespace
}  // namespace gametest
