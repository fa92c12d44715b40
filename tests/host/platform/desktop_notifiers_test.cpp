// The service manager's timer for a reminder: its command line, and what that command does when it runs
// (here with a stand-in notify-send that records its arguments and answers as told).
#include "host/platform/desktop_notifiers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "host/platform/process.h"
#include "host/platform/scoped_environment.h"
#include "host/store/temp_dir.h"

namespace host {
namespace {

using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

// What systemd hands the unit's program: "$$" read as "$".
std::vector<std::string> AsSystemdRunsIt(std::vector<std::string> args) {
    for (std::string& a : args) {
        std::string out;
        for (std::size_t i = 0; i < a.size(); ++i) {
            out += a[i];
            if (a[i] == '$' && i + 1 < a.size() && a[i + 1] == '$') ++i;
        }
        a = out;
    }
    return args;
}

TEST(SystemdReminderTimersTest, TheTimerShowsTheTextsAsGivenAndRecordsOnlyWhatAServerTook) {
    TempDir dir;
    const auto records = dir.Path() / "reminders-shown";
    std::filesystem::create_directories(records);
    SystemdReminderTimers timers("quarro-42-", records);
    const NotificationContent content{"Vantellor $HOME", "it's \"quoted\"", "a; `rm -rf` $(x)"};
    const std::vector<std::string> command =
        timers.BookingCommand("quarro-reminder-7", {2026, 6, 2, 8, 0, 0}, content);
    ASSERT_GE(command.size(), 4u);
    EXPECT_EQ(command[0], "systemd-run");
    EXPECT_NE(std::find(command.begin(), command.end(), "--unit=quarro-42-quarro-reminder-7"), command.end());
    EXPECT_NE(std::find(command.begin(), command.end(), "--on-calendar=2026-06-02 08:00:00"), command.end());
    const auto program = std::find(command.begin(), command.end(), "--");
    ASSERT_NE(program, command.end());

    // The unit's program, run as systemd would, with a notify-send that records what it got.
    const auto bin = dir.Path() / "bin";
    std::filesystem::create_directories(bin);
    const auto got = dir.Path() / "got.txt";
    WriteFile(bin / "notify-send", "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\" >> '" + got.string() +
                                       "'; done\nexit \"${ANSWER:-0}\"\n");
    ::chmod((bin / "notify-send").c_str(), 0755);
    test_support::ScopedEnvironment env;
    env.Set("PATH", bin.string() + ":/usr/bin:/bin");
    const std::vector<std::string> unit = AsSystemdRunsIt({program + 1, command.end()});

    env.Set("ANSWER", "1");  // no server took it
    EXPECT_NE(RunProcess(unit), 0);
    EXPECT_FALSE(timers.Fired("quarro-reminder-7"));

    env.Set("ANSWER", "0");
    EXPECT_EQ(RunProcess(unit), 0);
    EXPECT_TRUE(timers.Fired("quarro-reminder-7"));
    EXPECT_FALSE(timers.Fired("quarro-reminder-8"));
    const std::string text = "it's \"quoted\"\na; `rm -rf` $(x)";
    const std::string once = "--app-name=Quarro|--icon=org.quarro.Quarro|--|Vantellor $HOME|" + text + "|";
    EXPECT_EQ(ReadFile(got), once + once) << "the texts arrive untouched";
    timers.Forget("quarro-reminder-7");
    EXPECT_FALSE(timers.Fired("quarro-reminder-7"));
}

}  // namespace
}  // namespace host
