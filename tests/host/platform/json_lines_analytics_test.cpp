#include "host/platform/json_lines_analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "host/core/log.h"
#include "host/platform/manual_clock.h"
#include "host/platform/scoped_environment.h"
#include "host/store/temp_dir.h"

namespace host {
namespace {

using namespace std::chrono;
using test_support::ReadFile;
using test_support::ScopedEnvironment;
using test_support::TempDir;
using test_support::WriteFile;

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::istringstream in(ReadFile(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class JsonLinesAnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        environment_.Set("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }

    std::filesystem::path File() const { return dir_.Path() / "analytics.jsonl"; }

    ScopedEnvironment environment_;
    TempDir dir_;
    ManualClock clock_{sys_days{2024y / 5 / 1} + 6h + 15min};  // 08:15 local, summer time
};

TEST_F(JsonLinesAnalyticsTest, WritesOneOrderedJsonLinePerEvent) {
    JsonLinesAnalytics analytics(dir_.Path(), clock_);
    analytics.LogEvent("Lose", {{"levelIndex", 0}, {"obstaculeIndex", "Cube (3)"}});
    clock_.Advance(2s);
    analytics.LogEvent("ItemBuy ", {{"price", 250}, {"ratio", 0.1f}, {"aName", "Ball \"Red\""}});
    analytics.LogEvent("Win", {});

    const auto lines = Lines(File());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(
        lines[0],
        R"json({"time":"2024-05-01T08:15:00+02:00","event":"Lose","params":{"levelIndex":0,"obstaculeIndex":"Cube (3)"}})json");
    EXPECT_EQ(
        lines[1],
        R"json({"time":"2024-05-01T08:15:02+02:00","event":"ItemBuy ","params":{"price":250,"ratio":0.1,"aName":"Ball \"Red\""}})json");
    EXPECT_EQ(lines[2], R"json({"time":"2024-05-01T08:15:02+02:00","event":"Win","params":{}})json");

    const auto parsed = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(parsed["event"], "ItemBuy ");
    EXPECT_EQ(parsed["params"]["price"], 250);
    EXPECT_EQ(parsed["params"]["aName"], "Ball \"Red\"");
}

TEST_F(JsonLinesAnalyticsTest, AppendsAcrossInstancesAndMendsACutLine) {
    JsonLinesAnalytics(dir_.Path(), clock_).LogEvent("Win", {{"levelIndex", 1}});
    JsonLinesAnalytics(dir_.Path(), clock_).LogEvent("Win", {{"levelIndex", 2}});
    WriteFile(File(), ReadFile(File()) + R"json({"time":"2024-05-01T08:1)json");  // a crash mid-write
    JsonLinesAnalytics(dir_.Path(), clock_).LogEvent("Win", {{"levelIndex", 3}});

    const auto lines = Lines(File());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["params"]["levelIndex"], 1);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["params"]["levelIndex"], 2);
    EXPECT_EQ(nlohmann::json::parse(lines[3])["params"]["levelIndex"], 3);
}

TEST_F(JsonLinesAnalyticsTest, BytesThatAreNotUtf8AreReplacedNotThrown) {
    JsonLinesAnalytics analytics(dir_.Path(), clock_);
    analytics.LogEvent("Lose", {{"obstaculeIndex", "Cube\xff"}});
    const auto lines = Lines(File());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["params"]["obstaculeIndex"], "Cube\xEF\xBF\xBD");
}

TEST_F(JsonLinesAnalyticsTest, UnwritableFolderIsLoggedAndEventsAreDropped) {
    const auto folder = dir_.Path() / "plain-file";
    WriteFile(folder, "x");
    JsonLinesAnalytics analytics(folder, clock_);
    analytics.LogEvent("Win", {{"levelIndex", 0}});
    EXPECT_EQ(Log::Count(LogLevel::Error, (folder / "analytics.jsonl").string()), 1);
}

TEST(AnalyticsDeathTest, GetWithoutAServiceSaysWhatToDo) {
    Analytics::Set(nullptr);
    EXPECT_DEATH(Analytics::Get(), "Analytics::Set");
}

}  // namespace
}  // namespace host
