// Owned and worn skins: the fresh install, unlocking and selecting with their events and stored values,
// the two refusals, indices outside or inside both lists, and stored values that do not read.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/skins/skins_settings.h"
#include "host/core/asset_error.h"
#include "host/core/json.h"
#include "host/core/resources.h"
#include "skins_fixture.h"

namespace gametest {
namespace {

using Quarro::SkinManager;

// The message of the failure `call` raises, "" when it raises none.
template <typename Failure, typename F>
std::string FailureOf(F call) {
    // Catches Failure and types derived from it. An exception of another type passes through and
    // fails the test, so the template argument also checks the kind of failure.
    try {
        call();
    } catch (const Failure& e) {
        return e.what();
    }
    return "";
}

TEST_F(SkinsTest, AFreshInstallOwnsAndWearsTheTwoDefaultsAndStoresNothing) {
    CreateManager();
    EXPECT_EQ(SkinManager::GetUnlockedSkinIndexes(), (std::vector<int>{0, 1}));
    for (int index : {0, 1}) EXPECT_TRUE(SkinManager::IsSkinUnlocked(index)) << index;
    for (int index : {2, 3, 4, 5, 6, 7}) EXPECT_FALSE(SkinManager::IsSkinUnlocked(index)) << index;
    // The worn defaults are answers given without a stored value: the keys checked below are still
    // absent after these reads.
    EXPECT_EQ(SkinManager::GetBallCurrentSkin().index, 0);
    EXPECT_EQ(SkinManager::GetHoleCurrentSkin().index, 1);
    for (const char* key : {"Skins", "Ball", "Hole"}) EXPECT_FALSE(store->HasKey(key)) << key;
}

TEST_F(SkinsTest, UnlockingAppendsInOrderAndWritesTheDocumentAfterTheEvent) {
    CreateManager();
    auto& listener = Spawn<SkinListener>("Listener");
    SkinManager::UnlockSkin(5);
    // The two defaults are written along with the new index, though they were not stored before,
    // so the document is always the whole list.
    EXPECT_EQ(store->GetString("Skins"), R"({"array":[0,1,5]})");
    SkinManager::UnlockSkin(4);
    SkinManager::UnlockSkin(2);
    EXPECT_EQ(store->GetString("Skins"), R"({"array":[0,1,5,4,2]})");
    // Each event carries what the store held when it was called. Unlocking 5 sees no document yet,
    // and unlocking 4 sees the list ending in 5 but not 4 itself, which shows that the event comes
    // before the write.
    EXPECT_EQ(listener.seen, (std::vector<SkinEvent>{{"BallSkinUnlocked", 5, "-"},
                                                     {"HoleSkinUnlocked", 4, R"({"array":[0,1,5]})"},
                                                     {"BallSkinUnlocked", 2, R"({"array":[0,1,5,4]})"}}));
    EXPECT_FALSE(store->HasKey("Ball")) << "unlocking does not select";

    // A later start reads the list back in its order.
    engine->Destroy(engine->FindComponent<SkinManager>()->Object());
    // Gives the destroyed manager a frame to go before a second one is created.
    Frames(1);
    // Empties the list in memory, so the five indices expected below can come only from the stored
    // document.
    SkinManager::Current().unlockedSkins.clear();
    CreateManager();
    EXPECT_EQ(SkinManager::GetUnlockedSkinIndexes(), (std::vector<int>{0, 1, 5, 4, 2}));
}

TEST_F(SkinsTest, UnlockingAnOwnedSkinOrSelectingAnUnownedOneFailsAndChangesNothing) {
    CreateManager();
    auto& listener = Spawn<SkinListener>("Listener");
    SkinManager::UnlockSkin(5);
    // Drops the event of the valid unlock, so the empty list at the end speaks for the refusals
    // alone.
    listener.seen.clear();

    // Unlocking twice is a logic_error, while selecting an unowned skin is a runtime_error. The
    // list and the document must both stay without a second 5.
    EXPECT_EQ(FailureOf<std::logic_error>([] { SkinManager::UnlockSkin(5); }),
              "Skin with 5 index has been unlocked.");
    EXPECT_EQ(SkinManager::GetUnlockedSkinIndexes(), (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(store->GetString("Skins"), R"({"array":[0,1,5]})");

    // Index 7 is in neither catalogue list and 3 is a ball skin. Ownership decides first, so both
    // give the same failure.
    EXPECT_EQ(FailureOf<std::runtime_error>([] { SkinManager::SelectSkin(7); }),
              "Skin with index 7 in not unlocked.");
    EXPECT_EQ(FailureOf<std::runtime_error>([] { SkinManager::SelectSkin(3); }),
              "Skin with index 3 in not unlocked.");
    EXPECT_FALSE(store->HasKey("Ball"));
    EXPECT_FALSE(store->HasKey("Hole"));
    EXPECT_TRUE(listener.seen.empty());
}

TEST_F(SkinsTest, SelectingWritesOnlyItsKindAndCallsOnlyItsEventEvenWhenAlreadyWorn) {
    CreateManager();
    auto& listener = Spawn<SkinListener>("Listener");
    SkinManager::UnlockSkin(4);
    listener.seen.clear();
    SkinManager::SelectSkin(4);
    EXPECT_EQ(store->GetInt("Hole"), 4);
    EXPECT_FALSE(store->HasKey("Ball"));
    EXPECT_EQ(SkinManager::GetHoleCurrentSkin().index, 4);
    SkinManager::SelectSkin(0);  // the worn default ball skin, again
    SkinManager::SelectSkin(0);
    EXPECT_EQ(store->GetInt("Ball"), 0);
    const std::string doc = R"({"array":[0,1,4]})";
    // Selecting 0 twice gives two events, so a repeated selection is not filtered out. The
    // document is the same in all three records because selecting leaves the owned list alone.
    EXPECT_EQ(listener.seen,
              (std::vector<SkinEvent>{
                  {"HoleSkinSelected", 4, doc}, {"BallSkinSelected", 0, doc}, {"BallSkinSelected", 0, doc}}));
}

TEST_F(SkinsTest, AnOwnedIndexInNeitherListIsStoredWithoutEventsAndCannotBeWorn) {
    CreateManager();
    auto& listener = Spawn<SkinListener>("Listener");
    // The fixture's lists hold 0, 5, 2, 3 and 1, 4, 6, so 7 belongs to neither. Unlocking does not
    // ask the catalogue and still stores it.
    SkinManager::UnlockSkin(7);
    EXPECT_EQ(store->GetString("Skins"), R"({"array":[0,1,7]})");
    SkinManager::SelectSkin(7);
    EXPECT_FALSE(store->HasKey("Ball"));
    EXPECT_FALSE(store->HasKey("Hole"));
    // The listener was not cleared after the unlock, so this covers both the unlock and the
    // selection.
    EXPECT_TRUE(listener.seen.empty());
}

TEST_F(SkinsTest, AnIndexInBothListsCountsAsABallSkin) {
    // Index 5 is already a ball skin. The second entry goes in before the manager is created, so
    // the manager starts with the overlap in place.
    catalogue.holeSkins.push_back(Skin(5));
    CreateManager();
    auto& listener = Spawn<SkinListener>("Listener");
    SkinManager::UnlockSkin(5);
    SkinManager::SelectSkin(5);
    EXPECT_EQ(store->GetInt("Ball"), 5);
    EXPECT_FALSE(store->HasKey("Hole"));
    // Stops the test here if an event is missing, since the next lines index into the list.
    ASSERT_EQ(listener.seen.size(), 2u);
    EXPECT_EQ(listener.seen[0].name, "BallSkinUnlocked");
    EXPECT_EQ(listener.seen[1].name, "BallSkinSelected");
}

TEST_F(SkinsTest, LookupsFindTheFirstMatchOrNameTheMissingIndex) {
    CreateManager();
    EXPECT_EQ(SkinManager::GetBallSkin(2).skinTexture, TextureOf(2));
    // The fixture prices a skin at 100 times its index, so 600 shows that the entry for 6 was
    // found and not the one at some position.
    EXPECT_EQ(SkinManager::GetHoleSkin(6).price, 600);
    EXPECT_TRUE(SkinManager::BallSkinsContains(3));
    EXPECT_FALSE(SkinManager::BallSkinsContains(4));
    EXPECT_TRUE(SkinManager::HoleSkinsContains(4));
    EXPECT_EQ(FailureOf<std::exception>([] { SkinManager::GetBallSkin(4); }),
              "No such ball skin with index 4 found");
    EXPECT_EQ(FailureOf<std::exception>([] { SkinManager::GetHoleSkin(0); }),
              "No such hole skin with index 0 found");
}

// A stored worn index that names no skin of its kind wears the default, and says so once.
TEST_F(SkinsTest, AStoredWornIndexOfNoSkinOfItsKindWearsTheDefault) {
    // 4 is in the catalogue but only among the hole skins, and 99 is nowhere. Both count as no
    // skin of the kind asked for.
    store->SetInt("Ball", 4);  // a hole skin
    store->SetInt("Hole", 99);
    CreateManager();
    // Reads three times so that the counts of one below prove the error is logged once per key and
    // not once per read.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SkinManager::GetBallCurrentSkin().index, 0);
        EXPECT_EQ(SkinManager::GetHoleCurrentSkin().index, 1);
    }
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "\"Ball\" = 4"), 1);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "\"Hole\" = 99"), 1);
    EXPECT_EQ(store->GetInt("Ball"), 4) << "the stored value is left for the next selection to replace";
}

struct DamagedCase {
    const char* text;
    bool reads;
};

// Joins the skins fixture with a parameter, so each stored text below runs as a test with a fresh
// set-up.
class StoredOwnedList : public SkinsTest, public ::testing::WithParamInterface<DamagedCase> {};

// A text that is not the document is kept under a key of its own, logged, and the defaults apply.
TEST_P(StoredOwnedList, ReadsTheDocumentOrKeepsTheTextAsideAndStartsFromTheDefaults) {
    const DamagedCase c = GetParam();
    store->SetString("Skins", c.text);
    CreateManager();
    if (c.reads) {
        // Every readable case holds 0, 1 and 3. The 3 is not a default, so this cannot pass by
        // falling back to the defaults.
        EXPECT_EQ(SkinManager::GetUnlockedSkinIndexes(), (std::vector<int>{0, 1, 3}));
        EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0);
        return;
    }
    EXPECT_EQ(SkinManager::GetUnlockedSkinIndexes(), (std::vector<int>{0, 1}));
    // The text is moved and not copied: the old key is gone, and the next start would find no list
    // instead of the same damaged one.
    EXPECT_FALSE(store->HasKey("Skins"));
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "\"Skins\" is not a list of owned skins"), 1);
    const std::string& message = host::Log::Entries().back().message;
    const auto at = message.find("Skins.damaged-");
    ASSERT_NE(at, std::string::npos) << message;
    // The key's full name is known only from the log message, so it is cut out from
    // "Skins.damaged-" up to, but not including, the closing quote.
    const std::string key = message.substr(at, message.find('"', at) - at);
    EXPECT_EQ(store->GetString(key), c.text);

    // The next unlock writes a whole new document; the kept text stays.
    SkinManager::UnlockSkin(2);
    EXPECT_EQ(store->GetString("Skins"), R"({"array":[0,1,2]})");
    EXPECT_EQ(store->GetString(key), c.text);
}

// Extra spaces and unknown members are accepted. Refused are text that is not JSON, an empty or
// cut-off text, a document without an array under "array", and elements that are a string, a
// fraction or a number too large for a 32-bit int.
INSTANTIATE_TEST_SUITE_P(Cases, StoredOwnedList,
                         ::testing::Values(DamagedCase{R"({"array":[0,1,3]})", true},
                                           DamagedCase{R"( { "array" : [ 0, 1, 3 ] } )", true},
                                           DamagedCase{R"({"array":[0,1,3],"other":true})", true},
                                           DamagedCase{"not json", false}, DamagedCase{"", false},
                                           DamagedCase{"[0,1,3]", false}, DamagedCase{"{}", false},
                                           DamagedCase{R"({"array":3})", false},
                                           DamagedCase{R"({"array":[0,"1"]})", false},
                                           DamagedCase{R"({"array":[0,1.5]})", false},
                                           DamagedCase{R"({"array":[0,99999999999]})", false},
                                           DamagedCase{R"({"array":[0,1)", false}));

TEST_F(SkinsTest, TwoDamagedTextsInOneSecondAreBothKept) {
    store->SetString("Skins", "first");
    CreateManager();
    engine->Destroy(engine->FindComponent<SkinManager>()->Object());
    Frames(1);
    store->SetString("Skins", "second");
    CreateManager();
    int kept = 0;
    for (const host::LogEntry& e : host::Log::Entries()) {
        const auto at = e.message.find("Skins.damaged-");
        if (at == std::string::npos) continue;
        const std::string key = e.message.substr(at, e.message.find('"', at) - at);
        // The log keeps the order, so the first key must hold "first". If both texts had been
        // given the same key, the second would have replaced the first and this check would fail.
        EXPECT_EQ(store->GetString(key), kept == 0 ? "first" : "second") << key;
        ++kept;
    }
    EXPECT_EQ(kept, 2);
}

// The catalogue file is checked when it is read: every skin can be bought and worn.
TEST(SkinsCatalogue, RepeatedIndicesMissingDefaultsAndNegativePricesAreRejected) {
    // The change is merged into a valid catalogue, and the field is the path that the error
    // message must contain.
    struct Case {
        const char* change;
        const char* field;
    };
    const host::Json good = host::Json::parse(R"({
        "defalutBallSkinIndex": 0, "defaultHoleSkinIndex": 1,
        "ballSkins": [{"index": 0, "price": 0, "storeIcon": "a", "skinTexture": null}],
        "holeSkins": [{"index": 1, "price": 0, "storeIcon": "b", "skinTexture": null}]})");
    // The first case gives a hole skin the ball skin's index 0, so an index must be unique across
    // both lists. The next two name a default that exists only in the other list, and the last has
    // a price of -5.
    for (const Case& c :
         {Case{R"({"holeSkins": [{"index": 0, "price": 0, "storeIcon": "b", "skinTexture": null}]})",
               "holeSkins[0].index"},
          Case{R"({"defalutBallSkinIndex": 1})", "defalutBallSkinIndex"},
          Case{R"({"defaultHoleSkinIndex": 0})", "defaultHoleSkinIndex"},
          Case{R"({"ballSkins": [{"index": 0, "price": -5, "storeIcon": "a", "skinTexture": null}]})",
               "ballSkins[0].price"}}) {
        host::Json j = good;
        // A merge patch replaces an array whole and leaves unnamed members as they were, so each
        // case departs from the valid catalogue in one member.
        j.merge_patch(host::Json::parse(c.change));
        host::LoadContext ctx("settings/skins.json");
        Quarro::SkinsSettings s;
        std::string error;
        try {
            host::FieldsOf<Quarro::SkinsSettings>().Read(s, j, ctx);
        } catch (const host::AssetError& e) {
            error = e.what();
        }
        // When nothing was thrown the error is empty and the field is not found in it, so an
        // accepted catalogue fails here too.
        EXPECT_NE(error.find(c.field), std::string::npos) << c.change << " gave: " << error;
    }
}

}  // namespace
}  // namespace gametest
