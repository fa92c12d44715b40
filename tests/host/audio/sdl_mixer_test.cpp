/*
 * Plays a short clip through the SDL mixer on SDL's dummy driver and watches when the audio stream
 * opens and closes. The mixer opens a stream for a clip, keeps it for a linger time given at
 * construction and then lets it go; resting closes it early. The stream changes some time after
 * the call that causes it, so the tests poll for the expected state instead of checking at once.
 */
#include "host/audio/sdl_mixer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "host/core/resources.h"

namespace {

using namespace std::chrono_literals;
using host::SdlMixer;

// SDL's dummy audio driver: a real device to SDL_mixer that plays to nowhere, on any machine.
class SdlMixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads this variable when its audio starts, so it has to be set before a test's mixer
        // opens a stream.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        host::Resources::SetRoot(QUARRO_ASSET_DIR);
        host::Log::Clear();
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    // Waits (at most a generous while, for a loaded machine) until `done` holds.
    static bool Eventually(const std::function<bool()>& done) {
        // The steady clock keeps the deadline right even if the system's time is changed
        // meanwhile.
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // Members are constructed before SetUp sets the driver and the asset root, so constructing the
    // clip must not depend on either.
    const host::AudioClip click_{"audio/click.wav"};
};

TEST_F(SdlMixerTest, TheStreamIsOpenWhileAClipPlaysAndClosesOnceItHasBeenSilentAWhile) {
    SdlMixer mixer(100ms);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(mixer.StreamOpen()) << "a mixer that has played nothing holds no stream";
    mixer.Play(click_, 1.0f);
    ASSERT_TRUE(Eventually([&] { return mixer.StreamOpen(); }));
    EXPECT_EQ(SDL_GetCurrentAudioDriver(), std::string("dummy"));
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE), "game");
    ASSERT_TRUE(Eventually([&] { return !mixer.StreamOpen(); }));
    // The next clip opens it again.
    mixer.Play(click_, 0.5f);
    // Waits for the count rather than for an open stream: the count stays at 2 even if the stream
    // has opened and closed again between two polls.
    ASSERT_TRUE(Eventually([&] { return mixer.StreamOpenings() == 2; }));
    mixer.SetResting(true);  // hands the mixer's reports to the log
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 0) << "the clip decodes and plays";
}

TEST_F(SdlMixerTest, ClipsInQuickSuccessionShareOneStream) {
    // The linger of a second is far longer than the 20 ms between clips, so the stream has no
    // chance to close in between.
    SdlMixer mixer(1000ms);
    for (int i = 0; i < 5; ++i) {
        mixer.Play(click_, 1.0f);
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(Eventually([&] { return mixer.StreamOpen(); }));
    EXPECT_EQ(mixer.StreamOpenings(), 1);
}

TEST_F(SdlMixerTest, ARestingGameHoldsNoStreamAndIsNotHeardLater) {
    // With a linger this long, a stream that closes soon after SetResting was closed by the
    // resting and not by the silence.
    SdlMixer mixer(10s);
    mixer.Play(click_, 1.0f);
    ASSERT_TRUE(Eventually([&] { return mixer.StreamOpen(); }));
    mixer.SetResting(true);
    ASSERT_TRUE(Eventually([&] { return !mixer.StreamOpen(); })) << "closed at once, not after the linger";
    mixer.Play(click_, 1.0f);
    // That nothing opens cannot be waited for, so the test gives a wrong opening some time to
    // show.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(mixer.StreamOpen());
    EXPECT_EQ(mixer.StreamOpenings(), 1);
    mixer.SetResting(false);
    EXPECT_FALSE(mixer.StreamOpen()) << "coming back plays nothing by itself";
    mixer.Play(click_, 1.0f);
    ASSERT_TRUE(Eventually([&] { return mixer.StreamOpen(); }));
    EXPECT_EQ(mixer.StreamOpenings(), 2);
}

}  // namespace
