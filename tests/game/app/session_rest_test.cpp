#include "game/session_fixture.h"
#include "host/audio/recording_mixer.h"

namespace {

class SessionRestTest : public quarro_test::SessionTest {};

// A game whose window is minimised lets go of the sound device until it comes back.
TEST_F(SessionRestTest, TheSoundDeviceRestsWithTheGame) {
    host::RecordingMixer mixer;
    Quarro::GameSession session(Quarro::SessionOptions{
        .dataDir = dataDir_, .analytics = &analytics_, .sharing = &sharing_, .mixer = &mixer});
    session.Rest(true);
    EXPECT_TRUE(mixer.Resting());
    session.Rest(false);
    EXPECT_FALSE(mixer.Resting());
}

}  // namespace
