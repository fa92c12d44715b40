#include "host/app/session_recorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/app/input_script.h"
#include "host/core/engine.h"
#include "host/platform/local_time.h"

namespace {

namespace fs = std::filesystem;

class CountingCheckpoints final : public host::CheckpointSource {
  public:
    void Digest(std::string& out) override { out = "n=" + std::to_string(++taken); }
    int taken = 0;
};

class SessionRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = fs::temp_directory_path() /
                ("quarro-recorder-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { fs::remove(file_); }

    // The recording as a replay reads it.
    host::InputScript Written() {
        std::ifstream in(file_);
        std::stringstream text;
        text << in.rdbuf();
        return host::InputScript::Parse(text.str(), file_.string());
    }
    // One frame of `delta` seconds, as the frame loop tells the recorder of it.
    void Frame(host::SessionRecorder& recorder, int frame, float delta) {
        recorder.FrameStarts(engine_, frame, delta);
        engine_.Frame(delta);
        recorder.FrameDone(engine_, frame);
    }

    fs::path file_;
    host::Engine engine_;
    CountingCheckpoints checkpoints_;
};

// Frames of the fixed length get no dt line, others one; a checkpoint follows each second of play,
// whatever the frames' lengths; the end line closes the file.
TEST_F(SessionRecorderTest, NotesFrameTimesAndACheckpointEverySecondOfPlay) {
    {
        host::RecordingWriter writer({file_});
        host::SessionRecorder recorder(writer, checkpoints_, nullptr, 1.0f / 60.0f);
        host::ScriptHeader header;
        header.version = "9.9";
        header.seed = 5;
        recorder.Begin({"a test"}, header);
        const host::Engine::Scope use(engine_);
        for (int f = 0; f < 60; ++f) Frame(recorder, f, 1.0f / 60.0f);  // one second
        for (int f = 60; f < 78; ++f) Frame(recorder, f, 0.0625f);      // a little more, in longer frames
        recorder.Finish(78, R"({"frames":78})");
    }
    const host::InputScript recording = Written();
    EXPECT_EQ(recording.Header().version, "9.9");
    EXPECT_EQ(recording.Header().seed, 5u);
    EXPECT_EQ(recording.DeltaAt(10), std::nullopt);
    EXPECT_EQ(recording.DeltaAt(61), 0.0625f);
    std::vector<std::pair<int, std::string>> checks;
    for (const host::ScriptEvent& e : recording.Events()) {
        if (e.kind == host::ScriptEvent::Kind::Check) checks.emplace_back(e.frame, e.target);
    }
    ASSERT_EQ(checks.size(), 2u);
    // 60 frames of a float 1/60 s add up to about a second, so each checkpoint may come a frame early
    // or late.
    EXPECT_GE(checks[0].first, 59);
    EXPECT_LE(checks[0].first, 60);
    EXPECT_GE(checks[1].first, 74);
    EXPECT_LE(checks[1].first, 76);
    EXPECT_EQ(checks[1].second, "n=2");
    EXPECT_EQ(recording.EndFrame(), 78);
}

// A clock that has fallen behind the system's (the game was away, the device's clock was set) is set
// to the system's second, and the recording says so, once.
TEST_F(SessionRecorderTest, SetsAFollowedClockThatDriftedAndRecordsTheJump) {
    const auto now = std::chrono::system_clock::now();
    host::ManualClock clock(now - std::chrono::minutes(5));
    {
        host::RecordingWriter writer({file_});
        host::SessionRecorder recorder(writer, checkpoints_, &clock, 1.0f / 60.0f);
        const host::Engine::Scope use(engine_);
        Frame(recorder, 0, 1.0f / 60.0f);
        Frame(recorder, 1, 1.0f / 60.0f);
        recorder.Finish(2, "{}");
    }
    EXPECT_LT(std::chrono::abs(clock.Now() - std::chrono::system_clock::now()), std::chrono::seconds(2));
    const host::InputScript recording = Written();
    int clockLines = 0;
    for (const host::ScriptEvent& e : recording.Events()) {
        if (e.kind != host::ScriptEvent::Kind::Clock) continue;
        ++clockLines;
        EXPECT_EQ(e.frame, 0);
        EXPECT_EQ(host::ParseLocalDateTime(e.time), std::chrono::round<std::chrono::seconds>(now)) << e.time;
    }
    EXPECT_EQ(clockLines, 1);
}

}  // namespace
