#include "host/store/prefs.h"

#include <gtest/gtest.h>

#include "host/core/engine.h"
#include "host/store/sqlite_store.h"

namespace host {
namespace {

TEST(PrefsTest, GivesTheInstalledStore) {
    const Engine engine;  // the slots are its own
    auto store = SqliteStore::OpenInMemory();
    Prefs::Set(store.get());
    Prefs::Get().SetInt("Coins", 12);
    EXPECT_EQ(store->GetInt("Coins"), 12);
    EXPECT_EQ(&Prefs::Get(), store.get());
    Prefs::Set(nullptr);
    EXPECT_FALSE(Prefs::IsSet());
}

TEST(PrefsDeathTest, GetWithoutAStoreSaysWhatToDo) {
    const Engine engine;  // the slots are its own
    Prefs::Set(nullptr);
    EXPECT_DEATH(Prefs::Get(), "Prefs::Set");
}

}  // namespace
}  // namespace host
