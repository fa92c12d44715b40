#include "game/daily/daily.h"

#include <algorithm>
#include <cstdio>

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/daily/notification_question.h"
#include "game/flow/coin_manager.h"
#include "host/core/log.h"
#include "host/platform/analytics.h"
#include "host/platform/date_time_culture.h"
#include "host/platform/local_time.h"
#include "host/store/prefs.h"
#include "host/store/store_transaction.h"
#include "host/ui/text_graphic.h"

namespace Quarro::UI {

using Tessel::Bind;
using Tessel::Events;

void Daily::Subscribe() {
    subscriptions_.Add(Events::ShowDaily, Bind<&Daily::Show>(this));
}

void Daily::Unsubscribe() {
    subscriptions_.Clear();
}

void Daily::OnStartHiding() {
    Events::CloseStore.Call();
}

void Daily::OnCloseDaily() {
    Hide();
}

void Daily::Awake() {
    host::KeyValueStore& store = host::Prefs::Get();
    if (!store.HasKey(KEY_DAY)) store.SetInt(KEY_DAY, 0);
    if (!store.HasKey(KEY_NEX_REWARD)) store.SetString(KEY_NEX_REWARD, "");
    if (!store.HasKey(NEXT_REWARD_TIME_KEY))
        store.SetString(NEXT_REWARD_TIME_KEY, host::FormatStoredLocalTime(host::Clock::Get().Now()));
    if (!store.HasKey(ENABLE_REWARDS_KEY)) store.SetInt(ENABLE_REWARDS_KEY, 1);
    bandTimer = store.GetInt(ENABLE_REWARDS_KEY, 0);
}

void Daily::OnEnable() {
    RenderRewards();
}

void Daily::Update() {
    if (bandTimer == 1) CountDown();
}

void Daily::CountDown() {
    host::KeyValueStore& store = host::Prefs::Get();
    if (!store.ReadString(NEXT_REWARD_TIME_KEY, storedTime_)) storedTime_.clear();
    // The stored text changes once a claim; it is read back only then, not every frame.
    if (!parsed_ || parsedTime_ != storedTime_) {
        parsedTime_ = storedTime_;
        nextReward_ = ReadNextReward(storedTime_);
        parsed_ = true;
    }
    const auto& next = nextReward_;
    // A time that does not read in any form counts as reached: the reward is claimable and the next
    // claim writes a fresh time.
    if (!next && unreadableTime_ != storedTime_) {
        unreadableTime_ = storedTime_;
        host::Log::Warning("daily", "the stored next-reward time \"" + storedTime_ +
                                        "\" does not read as a date and time; the reward counts as unlocked");
    }
    const auto remaining =
        next ? *next - host::Clock::Get().Now() : std::chrono::system_clock::duration::zero();
    if (host::GameObject* timer = btnTimer.Get()) {
        if (auto* text = timer->GetComponentInChildren<host::TextGraphic>(true))
            text->SetText(TimerText(remaining));
    }
    if (remaining <= remaining.zero()) EnableClaim();
}

std::string Daily::TimerText(std::chrono::system_clock::duration remaining) {
    const auto span = remaining < remaining.zero() ? -remaining : remaining;
    const long long total = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    // Each field has at most two digits, so the text takes nine characters and fits. A span of 26
    // h 5 min 9 s is 93909 seconds and shows as " 02:05:09", since 26 % 24 is 2.
    char text[16];
    std::snprintf(text, sizeof text, " %02lld:%02lld:%02lld", total / 3600 % 24, total / 60 % 60, total % 60);
    return text;
}

void Daily::onClaim() {
    host::KeyValueStore& store = host::Prefs::Get();
    const int d = StoredDay();
    // The reward, the next day, the next unlock time and the reminders for it of one claim are saved
    // together or not at all, so a crash can neither pay a day twice nor lose it, nor leave reminders
    // for a claim that is not in the file.
    host::StoreTransaction claim(store);
    CoinManager::IncreaseCoinsCount(rewards.at(static_cast<std::size_t>(d)));
    host::Analytics::Get().LogEvent(ClaimEvent, {{DayIndexParam, d}});
    store.SetInt(KEY_DAY, (d + 1) % Days);
    const host::Clock::TimePoint written = NewTimer();
    DisambleClaim();
    RenderRewards();
    const auto next = ReadNextReward(store.GetString(NEXT_REWARD_TIME_KEY));
    if (NotificationsManager* manager = notificationManage.Get())
        manager->CreateNotifications(next.value_or(written));
    claim.Commit();
    StartRoutine(AskAfterBooking());
}

// The claim's reminders reach the platform in the next frame's platform pass; the question follows them.
host::Routine Daily::AskAfterBooking() {
    co_await host::WaitForNextFrame{};
    NotificationQuestion::AfterClaim(Object().GetTransform());
}

int Daily::StoredDay() {
    host::KeyValueStore& store = host::Prefs::Get();
    const int stored = store.GetInt(KEY_DAY, 0);
    const int day = std::clamp(stored, 0, Days - 1);
    if (day != stored) {
        host::Log::Warning("daily", std::string("key '") + KEY_DAY + "' holds " + std::to_string(stored) +
                                        ", outside the days 0 to " + std::to_string(Days - 1) + "; storing " +
                                        std::to_string(day));
        store.SetInt(KEY_DAY, day);
    }
    return day;
}

void Daily::RenderRewards() {
    const int d = StoredDay();
    for (std::size_t i = 0; i < items.size(); ++i) {
        ItemDaily* item = items[i].Get();
        if (!item) continue;
        item->SetClaim(std::to_string(rewards.at(i)));
        const int day = static_cast<int>(i);
        if (day < d) {
            item->ActiveClaimed();
        } else if (day == d) {
            item->ActiveCurrent();
        } else {
            item->ActiveNormal();
        }
    }
}

void Daily::EnableClaim() {
    if (host::GameObject* b = btnClaim.Get()) b->SetActive(true);
    if (host::GameObject* t = btnTimer.Get()) t->SetActive(false);
    bandTimer = 0;
}

void Daily::DisambleClaim() {
    if (host::GameObject* b = btnClaim.Get()) b->SetActive(false);
    if (host::GameObject* t = btnTimer.Get()) t->SetActive(true);
    // Lets Update count down again, toward the time NewTimer stored.
    bandTimer = 1;
}

host::Clock::TimePoint Daily::NewTimer() {
    host::LocalDateTime t = host::ToLocalDateTime(host::Clock::Get().Now());
    // The next calendar day at hourOfDay, whatever the hour of the claim.
    t.day += 1;
    t.hour = hourOfDay;
    t.minute = 0;
    t.second = 0;
    const host::Clock::TimePoint next = host::FromLocalDateTime(t);
    host::Prefs::Get().SetString(NEXT_REWARD_TIME_KEY, host::FormatStoredLocalTime(next));
    return next;
}

std::optional<host::Clock::TimePoint> Daily::ReadNextReward(const std::string& text) {
    if (const auto stored = host::ParseStoredLocalTime(text)) return stored;
    // A claim locks for 32 hours at most (one at midnight): a later reading is not what was written.
    using namespace std::chrono_literals;
    const auto latest = host::Clock::Get().Now() + 33h;
    const auto old =
        host::DateTimeCulture::ParseInLikeliestCulture(text, host::DateTimeCulture::Current(), latest);
    if (!old) return std::nullopt;
    const std::string rewritten = host::FormatStoredLocalTime(*old);
    host::Log::Info(
        "daily", "the next-reward time \"" + text + "\" in a regional form is stored again as " + rewritten);
    host::Prefs::Get().SetString(NEXT_REWARD_TIME_KEY, rewritten);
    return old;
}

void Daily::AddCurrency(int amount) {
    CoinManager::IncreaseCoinsCount(amount);
}

void Daily::OnApplicationFocus(bool focused) {
    // Only losing focus matters: the manager is then told whether a reward is waiting, which is
    // the case whenever bandTimer is not 1.
    if (focused) return;
    if (NotificationsManager* manager = notificationManage.Get())
        manager->PrepareNotifications(bandTimer != 1);
}

void Daily::Describe(host::Fields<Daily>& f) {
    DescribeCanvasElement(f);
    f.Add("items", &Daily::items)
        .Add("rewards", &Daily::rewards)
        .Add("btnClaim", &Daily::btnClaim)
        .Add("btnTimer", &Daily::btnTimer)
        .Add("notificationManage", &Daily::notificationManage)
        .Check([](Daily& daily, host::LoadContext& ctx) {
            // Every day index and every cell needs its reward.
            if (daily.rewards.size() < static_cast<std::size_t>(Days) ||
                daily.rewards.size() < daily.items.size()) {
                host::FieldScope scope(ctx, "rewards");
                ctx.Fail("expected a reward for each of the " + std::to_string(Days) + " days and each cell");
            }
            // A negative reward would take coins for a claim.
            for (std::size_t i = 0; i < daily.rewards.size(); ++i) {
                if (daily.rewards[i] >= 0) continue;
                host::FieldScope scope(ctx, "rewards");
                host::FieldScope entry(ctx, host::IndexSegment(i));
                ctx.Fail("a reward cannot be negative, got " + std::to_string(daily.rewards[i]));
            }
        })
        .Operation("OnCloseDaily", &Daily::OnCloseDaily)
        .Operation("onClaim", &Daily::onClaim);
}

}  // namespace Quarro::UI
