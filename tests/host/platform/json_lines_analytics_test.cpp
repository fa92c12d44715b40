/*
 * Checks the analytics log, which queues events on the caller's side and has a writer append them
 * to analytics.jsonl, one JSON object a line. Because of the queue, the tests read the file only
 * after Flush, after the logger's destructor, after DeferredWrites::RunAll or by polling. Time
 * comes from a ManualClock and a fixed time zone, which makes the expected lines exact text. A
 * further group calls the line formatter without a file and compares its text with what nlohmann's
 * library writes.
 */
#include "host/platform/json_lines_analytics.h"
#include "host/platform/json_lines_analytics_format.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "alloc_counter.h"
#include "host/core/deferred_writes.h"
#include "host/core/engine.h"
#include "host/core/folder_remade.h"
#include "host/core/log.h"
#include "host/platform/manual_clock.h"
#include "host/platform/scoped_environment.h"
#include "host/store/temp_dir.h"

namespace host {
namespace {

using namespace std::chrono;
using namespace std::string_view_literals;
using test_support::ReadFile;
using test_support::ScopedEnvironment;
using test_support::TempDir;
using test_support::WriteFile;

// Views of owned parameters, as the writer reads them out of its queue.
std::vector<ParamView> Views(const Analytics::Params& params) {
    // The views point into params, which must outlive them. Passing a braced list straight to
    // Views works within one call expression, because the temporary lives until that expression
    // ends.
    std::vector<ParamView> views;
    for (const auto& [key, value] : params)
        views.emplace_back(key, std::visit([](const auto& v) -> ParamView::second_type { return v; }, value));
    return views;
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::istringstream in(ReadFile(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class JsonLinesAnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A POSIX zone rule: one hour ahead of UTC, two in summer, from the last Sunday of March
        // to the last Sunday of October. So 06:15 UTC on 1 May is written as 08:15:00+02:00.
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
    analytics.Flush();

    const auto lines = Lines(File());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(
        lines[0],
        R"json({"time":"2024-05-01T08:15:00+02:00","event":"Lose","params":{"levelIndex":0,"obstaculeIndex":"Cube (3)"}})json");
    // The stamp is taken when the event is logged and not when it is written: the clock moves 2 s
    // between the first two calls. The float 0.1f is to come out as 0.1 and not with the digits of
    // its double value.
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
    // Each logger is a temporary, destroyed at the end of its statement, so its line must be in
    // the file by then without a Flush.
    JsonLinesAnalytics(dir_.Path(), clock_).LogEvent("Win", {{"levelIndex", 1}});
    JsonLinesAnalytics(dir_.Path(), clock_).LogEvent("Win", {{"levelIndex", 2}});
    WriteFile(File(), ReadFile(File()) + R"json({"time":"2024-05-01T08:1)json");  // a crash mid-write
    JsonLinesAnalytics(dir_.Path(), clock_).LogEvent("Win", {{"levelIndex", 3}});

    const auto lines = Lines(File());
    // The cut text stays as a line of its own at index 2 and is not parsed; the new event starts
    // on a fresh line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["params"]["levelIndex"], 1);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["params"]["levelIndex"], 2);
    EXPECT_EQ(nlohmann::json::parse(lines[3])["params"]["levelIndex"], 3);
}

TEST_F(JsonLinesAnalyticsTest, BytesThatAreNotUtf8AreReplacedNotThrown) {
    JsonLinesAnalytics analytics(dir_.Path(), clock_);
    analytics.LogEvent("Lose", {{"obstaculeIndex", "Cube\xff"}});
    analytics.Flush();
    const auto lines = Lines(File());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["params"]["obstaculeIndex"], "Cube\xEF\xBF\xBD");
}

TEST_F(JsonLinesAnalyticsTest, UnwritableFolderIsLoggedAndEventsAreDropped) {
    const auto folder = dir_.Path() / "plain-file";
    WriteFile(folder, "x");
    JsonLinesAnalytics analytics(folder, clock_);
    analytics.LogEvent("Win", {{"levelIndex", 0}});
    // No Flush comes before the count, so the error has to be logged by the time LogEvent returns.
    EXPECT_EQ(Log::Count(LogLevel::Error, (folder / "analytics.jsonl").string()), 1);
}

TEST_F(JsonLinesAnalyticsTest, EveryQueuedLineReachesTheFileInOrderByTheEnd) {
    constexpr int events = 2000;
    {
        // The inner scope ends the logger before the file is read; its destructor has to write out
        // whatever is still queued.
        JsonLinesAnalytics analytics(dir_.Path(), clock_);
        for (int i = 0; i < events; ++i) analytics.LogEvent("Win", {{"levelIndex", i}});
    }
    const auto lines = Lines(File());
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(events));
    for (int i = 0; i < events; ++i) ASSERT_EQ(nlohmann::json::parse(lines[i])["params"]["levelIndex"], i);
}

// On the caller's writer (the page's) the lines go in when drained; a bounded file (the page's small
// storage) keeps its newest whole lines once it passes the bound.
TEST_F(JsonLinesAnalyticsTest, OnTheCallersWriterABoundedFileKeepsItsNewestWholeLines) {
    // A line here takes nearly 80 bytes, so 200 of them come to more than 15,000, and the bound
    // leaves room for about 50.
    constexpr std::uintmax_t bound = 4096;
    JsonLinesAnalytics analytics(dir_.Path(), clock_, bound, BackgroundWriter::Mode::Caller);
    analytics.LogEvent("Win", {{"levelIndex", 0}});
    EXPECT_TRUE(Lines(File()).empty()) << "nothing is written until drained";
    EXPECT_TRUE(DeferredWrites::RunAll());
    ASSERT_EQ(Lines(File()).size(), 1u);
    for (int i = 1; i < 200; ++i) {
        analytics.LogEvent("Win", {{"levelIndex", i}});
        // Draining every tenth event lets the file pass the bound in small steps. 199 is no
        // multiple of ten, so the last nine events are left for Flush.
        if (i % 10 == 0) DeferredWrites::RunAll();
    }
    analytics.Flush();
    EXPECT_LE(std::filesystem::file_size(File()), bound);
    const auto lines = Lines(File());
    ASSERT_GT(lines.size(), 10u);
    for (const std::string& line : lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_EQ(nlohmann::json::parse(lines.back())["params"]["levelIndex"], 199);
    EXPECT_GT(nlohmann::json::parse(lines.front())["params"]["levelIndex"], 0) << "the oldest went";
}

// The data folder deleted while the game runs and made again: the log goes on in the new folder.
TEST_F(JsonLinesAnalyticsTest, AFolderMadeAgainGetsTheLogAgain) {
    const std::filesystem::path folder = dir_.Path() / "quarro";
    std::filesystem::create_directories(folder);
    JsonLinesAnalytics analytics(folder, clock_);
    analytics.LogEvent("Win", {{"levelIndex", 1}});
    // The first line must reach the old folder before that is removed; left in the queue, it could
    // turn up in the new one.
    analytics.Flush();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    FolderRemade::Announce(folder);
    analytics.LogEvent("Win", {{"levelIndex", 2}});
    analytics.Flush();
    const auto lines = Lines(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["params"]["levelIndex"], 2);
}

// While the game is away the writer stops looking once a period; an event wakes it.
TEST_F(JsonLinesAnalyticsTest, ARestingWriterSleepsUntilAnEventWakesIt) {
    JsonLinesAnalytics analytics(dir_.Path(), clock_);
    analytics.SetResting(true);
    std::this_thread::sleep_for(3 * JsonLinesAnalytics::WritePeriod);  // a period under way runs out
    const std::uint64_t looks = analytics.Looks();
    std::this_thread::sleep_for(10 * JsonLinesAnalytics::WritePeriod);
    EXPECT_LE(analytics.Looks(), looks + 1)
        << "no look for ten periods (one for a period a loaded machine held back)";

    analytics.LogEvent("Win", {{"levelIndex", 4}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Lines(File()).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(JsonLinesAnalytics::WritePeriod);
    ASSERT_EQ(Lines(File()).size(), 1u) << "the event woke the writer";
    EXPECT_EQ(nlohmann::json::parse(Lines(File())[0])["params"]["levelIndex"], 4);
}

// An event is logged in the frame that completes a level: once its buffers are warm, logging one
// allocates nothing, in a new second (a new time text) as in the same one.
TEST_F(JsonLinesAnalyticsTest, AWarmEventInANewSecondAllocatesNothing) {
    JsonLinesAnalytics analytics(dir_.Path(), clock_);
    for (int round = 0; round < 3; ++round) {  // both of the queue's buffers take lines
        // Indexes 10 to 12 have two digits like the measured ones, so the warm lines are as long
        // as those to come. Three rounds leave nine lines and the clock at 08:15:03.
        for (int i = 0; i < 3; ++i) analytics.LogEvent("Win", {{"levelIndex", 10 + i}});
        analytics.Flush();
        clock_.Advance(seconds(1));
    }
    const testing_support::AllocationScope allocations;
    analytics.LogEvent("Win", {{"levelIndex", 11}});
    clock_.Advance(seconds(1));
    analytics.LogEvent("Win", {{"levelIndex", 12}});
    EXPECT_EQ(allocations.Count(), 0u);
    analytics.Flush();
    const auto lines = Lines(File());
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines.back(),
              R"({"time":"2024-05-01T08:15:04+02:00","event":"Win","params":{"levelIndex":12}})");
}

// The line is written by hand; it must read as the JSON library writes the same event, for any bytes.
TEST(JsonLinesFormatTest, LinesMatchTheJsonLibrarysForm) {
    // The sv literal keeps the text after the zero byte, where a plain string would end. One text
    // is split into two literals because the A after \xE6 would otherwise be taken as a further
    // hex digit of the escape.
    const std::string texts[] = {
        "",
        "Cube (3)",
        "quote \" back \\ slash / tab \t nl \n cr \r ff \f bs \b",
        std::string("nul \0 unit \x1f del \x7f"sv),
        "Grüße 日本 \xF0\x9F\x8E\xB2",
        "cut \xff \xC3 end \xE6\x97",
        "overlong \xC0\x80 \xE0\x80\xAF surrogate \xED\xA0\x80 past \xF4\x90\x80\x80",
        "lone \x80\xBF bad next \xE6"
        "A \xF0\x9F\x8E",
        "\xE6\x97"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(::testing::PrintToString(text));
        // Each text serves as event name, value and key, so the escaping is tried in all three
        // places. The smallest int is written as a difference because 2147483648 does not fit an
        // int.
        const Analytics::Params params = {{"name", text}, {text, 7}, {"n", -2147483647 - 1}, {"f", 0.1f}};
        std::string line;
        AppendEventJson(line, "2024-05-01T08:15:00+02:00", text, Views(params));

        nlohmann::ordered_json expected;
        expected["time"] = "2024-05-01T08:15:00+02:00";
        expected["event"] = text;
        auto& fields = expected["params"] = nlohmann::ordered_json::object();
        for (const auto& [key, value] : params) std::visit([&](const auto& v) { fields[key] = v; }, value);
        // The loop stored 0.1f widened to double, which prints as 0.10000000149011612. Assigning
        // 0.1 replaces the value but keeps the key's place.
        fields["f"] = 0.1;
        // Indent -1 puts everything on one line, and replace turns invalid UTF-8 into U+FFFD where
        // the default handler would throw.
        EXPECT_EQ(line, expected.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
}

TEST(JsonLinesFormatTest, AKeyGivenTwiceKeepsItsFirstPlaceAndLastValue) {
    std::string line;
    // The second a overwrites 1 with 3 where the first one stood, just as assigning twice to an
    // ordered_json key does.
    AppendEventJson(line, "t", "e", Views({{"a", 1}, {"b", 2}, {"a", 3}}));
    EXPECT_EQ(line, R"({"time":"t","event":"e","params":{"a":3,"b":2}})");
}

TEST(AnalyticsDeathTest, GetWithoutAServiceSaysWhatToDo) {
    const Engine engine;  // the slots are its own
    Analytics::Set(nullptr);
    EXPECT_DEATH(Analytics::Get(), "Analytics::Set");
}

}  // namespace
}  // namespace host
