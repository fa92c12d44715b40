// A second launch reaching the game that runs on its data folder, and only that one.
#include "host/platform/instance_channel.h"

#include <gtest/gtest.h>

#include <future>

#include "host/store/temp_dir.h"

namespace host {
namespace {

using namespace std::chrono_literals;
using test_support::TempDir;

TEST(InstanceChannelTest, ASecondLaunchReachesTheGameOnItsFolderOnly) {
    TempDir mine, other;
    RaiseRequests listening(mine.Path());
    ASSERT_TRUE(listening.Listening());
    EXPECT_FALSE(listening.Take()) << "nobody asked yet";

    // The asker runs on its own thread and waits up to 5 s, while this one polls Take as a frame
    // loop would; 500 rounds of 2 ms give it at least one second.
    auto asked = std::async(std::launch::async, [&] { return AskToRaise(mine.Path() / ".", 5s); });
    bool taken = false;
    for (int frame = 0; frame < 500 && !taken; ++frame) {
        taken = listening.Take();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(taken);
    EXPECT_EQ(asked.get(), RaiseAnswer::Raised) << "the same folder by another spelling";

    // The short limit bounds the wait when nobody answers.
    EXPECT_EQ(AskToRaise(other.Path(), 200ms), RaiseAnswer::NoAnswer) << "nothing runs on the other folder";
    EXPECT_FALSE(listening.Take());
}

TEST(InstanceChannelTest, AFolderOnlyOneGameListensOn) {
    TempDir dir;
    RaiseRequests first(dir.Path());
    // The second is made while the first still listens, and has to report the failure through
    // Listening.
    RaiseRequests second(dir.Path());
    EXPECT_TRUE(first.Listening());
    EXPECT_FALSE(second.Listening());
}

}  // namespace
}  // namespace host
