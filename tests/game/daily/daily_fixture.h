// A real game session headless, on a clock the test sets, with the culture and the time zone fixed, and
// the notification service, browser and mixer either the desktop ones or recording ones.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/session_fixture.h"
#include "host/audio/recording_mixer.h"
#include "host/core/log.h"
#include "host/platform/date_time_culture.h"
#include "host/platform/local_notifications.h"
#include "host/platform/local_time.h"
#include "host/platform/recording_browser.h"
#include "host/platform/scoped_environment.h"
#include "host/ui/text_graphic.h"
#include "host/ui/ui_inspector.h"

namespace quarro_test {

class DailySession : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        environment_.Set("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        host::DateTimeCulture::SetCurrent(host::DateTimeCulture("en_US", "%m/%d/%Y %r"));
    }
    void TearDown() override {
        SessionTest::TearDown();
        host::DateTimeCulture::SetCurrent(std::nullopt);
    }

    static host::Clock::TimePoint Local(int year, int month, int day, int hour, int minute = 0,
                                        int second = 0) {
        return host::FromLocalDateTime({year, month, day, hour, minute, second});
    }

    // Starts (or restarts) the game at `now`, on the desktop notification service unless one is given.
    void Launch(host::Clock::TimePoint now, host::LocalNotifications* notifications = nullptr) {
        session_.reset();
        session_ =
            std::make_unique<Quarro::GameSession>(Quarro::SessionOptions{.dataDir = dataDir_,
                                                                         .analytics = &analytics_,
                                                                         .sharing = &sharing_,
                                                                         .notifications = notifications,
                                                                         .browser = &browser_,
                                                                         .mixer = &mixer_,
                                                                         .clockStart = now});
        Frames(2);
    }
    void SetClock(host::Clock::TimePoint now) { session_->FrameClock()->SetNow(now); }
    host::Clock::TimePoint Now() { return session_->FrameClock()->Now(); }

    // The pending requests, as the service answers on the next frame.
    std::vector<host::NotificationRequest> Pending() {
        std::vector<host::NotificationRequest> pending;
        host::LocalNotifications::Get().GetPendingNotificationRequests(
            [&](const std::vector<host::NotificationRequest>& reply) { pending = reply; });
        Frames(1);
        return pending;
    }

    test_support::ScopedEnvironment environment_;
    host::RecordingBrowser browser_;
    host::RecordingMixer mixer_;
};

}  // namespace quarro_test
