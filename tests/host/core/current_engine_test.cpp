// The current engine follows the making and ending of engines as a strict stack.
#include <gtest/gtest.h>

#include <memory>

#include "host/core/engine.h"

namespace {

TEST(CurrentEngineTest, ANewerEngineHidesTheOlderOneUntilItEnds) {
    host::Engine outer;
    {
        host::Engine inner;
        EXPECT_EQ(&host::Engine::Current(), &inner);
    }
    EXPECT_EQ(&host::Engine::Current(), &outer);
}

TEST(CurrentEngineDeathTest, EndingAnEngineOutOfCreationOrderStopsWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto first = std::make_unique<host::Engine>();
            auto second = std::make_unique<host::Engine>();
            first.reset();
        },
        "host::Engine destroyed out of creation order");
}

}  // namespace
