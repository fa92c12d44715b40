// The current physics world follows the making and ending of worlds as a strict stack.
#include <gtest/gtest.h>

#include "host/core/engine.h"
#include "host/physics/physics_world.h"

namespace {

TEST(CurrentWorldTest, ANewerWorldHidesTheOlderOneUntilItEnds) {
    host::Engine engine;
    auto outer = host::PhysicsWorld::Install(engine);
    auto inner = host::PhysicsWorld::Install(engine);
    EXPECT_EQ(&host::PhysicsWorld::Current(), inner.get());
    inner.reset();
    EXPECT_EQ(&host::PhysicsWorld::Current(), outer.get());
}

TEST(CurrentWorldDeathTest, EndingAWorldOutOfCreationOrderStopsWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    host::Engine engine;
    EXPECT_DEATH(
        {
            auto first = host::PhysicsWorld::Install(engine);
            auto second = host::PhysicsWorld::Install(engine);
            first.reset();
        },
        "host::PhysicsWorld destroyed out of creation order");
}

}  // namespace
