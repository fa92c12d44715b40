// The current physics world follows the making and ending of worlds as a strict stack; bodies join the
// world of their own engine, whichever world is newest.
#include <gtest/gtest.h>

#include "host/core/engine.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody.h"
#include "host/physics/sphere_collider.h"

namespace {

// Install returns the owning pointer, and the world ends with it. The newest is reset first here;
// at scope exit locals go in reverse order, so outer ends before the engine.
TEST(CurrentWorldTest, ANewerWorldHidesTheOlderOneUntilItEnds) {
    host::Engine engine;
    auto outer = host::PhysicsWorld::Install(engine);
    auto inner = host::PhysicsWorld::Install(engine);
    EXPECT_EQ(&host::PhysicsWorld::Current(), inner.get());
    inner.reset();
    EXPECT_EQ(&host::PhysicsWorld::Current(), outer.get());
}

TEST(CurrentWorldTest, ABodyJoinsTheWorldOfItsOwnEngine) {
    host::Engine first;
    auto firstWorld = host::PhysicsWorld::Install(first);
    host::Engine second;
    // Now the newest world, and so the current one, when the ball is made in the first engine.
    auto secondWorld = host::PhysicsWorld::Install(second);
    host::GameObject& ball = first.CreateObject("Ball");
    ball.AddComponent<host::SphereCollider>();
    ball.AddComponent<host::Rigidbody>();
    // Half a second of frames, run on the first engine alone. A ball that had joined the second
    // world would not be stepped and would stay at height 0.
    for (int i = 0; i < 30; ++i) first.Frame(1.0f / 60.0f);
    EXPECT_LT(ball.GetTransform().Position().y, -0.5f) << "the first engine's world moves it";
    EXPECT_EQ(host::PhysicsWorld::Of(first), firstWorld.get());
    EXPECT_EQ(host::PhysicsWorld::Of(second), secondWorld.get());
}

TEST(CurrentWorldDeathTest, EndingAWorldOutOfCreationOrderStopsWithAMessage) {
    // The threadsafe style runs the test binary afresh for the dying statement instead of carrying
    // on in a forked copy, which matters if threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    host::Engine engine;
    // The block runs in a child process, so its worlds never touch the stack in this one. The text
    // is matched against what the child writes to standard error.
    EXPECT_DEATH(
        {
            auto first = host::PhysicsWorld::Install(engine);
            auto second = host::PhysicsWorld::Install(engine);
            first.reset();
        },
        "host::PhysicsWorld destroyed out of creation order");
}

}  // namespace
