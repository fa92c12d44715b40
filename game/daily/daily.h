// The daily reward screen: five day cells, a claim once per unlock time, a countdown to the next one at
// 08:00 of the next calendar day, and reminders booked through the notifications manager.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"
#include "game/daily/item_daily.h"
#include "game/daily/notifications_manager.h"
#include "host/core/fields_fwd.h"
#include "host/core/routine.h"
#include "host/platform/clock.h"

namespace Quarro::UI {

class Daily : public Tessel::UI::CanvasElement {
  public:
    static constexpr const char* KEY_DAY = "KEY_CURRENT_DAY";
    static constexpr const char* KEY_NEX_REWARD = "KEY_NEXT_REWARD";
    static constexpr const char* NEXT_REWARD_TIME_KEY = "NEXT_REWARD";
    static constexpr const char* ENABLE_REWARDS_KEY = "enable_reward";
    static constexpr const char* ClaimEvent = "DailyClaim";
    static constexpr const char* DayIndexParam = "dayindex";
    static constexpr int Days = 5;

    std::vector<host::Handle<ItemDaily>> items;             // authored, first day first
    std::vector<int> rewards;                               // authored coins by day index
    host::Handle<host::GameObject> btnClaim;                // authored
    host::Handle<host::GameObject> btnTimer;                // authored
    host::Handle<NotificationsManager> notificationManage;  // authored
    // 1: counting down to the next reward; 0: claimable.
    int bandTimer = 1;
    const int hourOfDay = 8;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartHiding() override;

    void OnCloseDaily();
    void onClaim();
    void RenderRewards();
    void EnableClaim();
    void DisambleClaim();
    // Stores the next claim time and returns it.
    host::Clock::TimePoint NewTimer();
    // The stored day, checked: a day outside the calendar is logged and stored again as the nearest one.
    static int StoredDay();
    // The stored next-reward time: the stored form, or an older culture's text, read once and stored
    // again in the stored form. Nothing when it does not read.
    std::optional<host::Clock::TimePoint> ReadNextReward(const std::string& text);
    void AddCurrency(int amount);

    // " hh:mm:ss" of a signed span: the hours within the day, no days and no sign.
    static std::string TimerText(std::chrono::system_clock::duration remaining);

    static void Describe(host::Fields<Daily>& f);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;

  private:
    host::Routine AskAfterBooking();
    void CountDown();

    std::string storedTime_;      // read every frame into the same storage
    std::string unreadableTime_;  // the stored text last reported as unreadable
    std::string parsedTime_;      // the stored text nextReward_ was read from
    std::optional<host::Clock::TimePoint> nextReward_;
    bool parsed_ = false;
    Tessel::Subscriptions<1> subscriptions_;
};

}  // namespace Quarro::UI
