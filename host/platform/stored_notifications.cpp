#include "host/platform/stored_notifications.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "host/core/log.h"
#include "host/platform/platform_trace.h"

namespace host {
namespace {

constexpr std::string_view kModule = "notifications";

Clock::TimePoint WholeSeconds(Clock::TimePoint time) {
    return std::chrono::floor<std::chrono::seconds>(time);
}

std::string Identifier(long long id) {
    return "quarro-reminder-" + std::to_string(id);
}

}  // namespace

StoredNotifications::StoredNotifications(ReminderTable* table, const Clock& clock,
                                         NotificationPresenter* presenter, ReminderTimers* timers)
    : table_(table), clock_(clock), presenter_(presenter), timers_(timers) {
    Load();
}

void StoredNotifications::Load() {
    if (!table_) return;
    std::vector<long long> unreadable;
    for (ReminderRow& row : table_->Reminders(nextMemoryId_)) {
        const auto time = ParseLocalDateTime(row.due);
        if (!time) {
            Log::Warning(kModule, "notification request " + std::to_string(row.id) +
                                      " has the unreadable time \"" + row.due + "\"; it is dropped");
            unreadable.push_back(row.id);
            continue;
        }
        pending_.push_back({Identifier(row.id),
                            {std::move(row.title), std::move(row.subtitle), std::move(row.body)},
                            *time,
                            false});
        rows_.push_back({row.id, row.timer});
    }
    for (long long id : unreadable) Erase(id);
    // Trigger order, the order of the pending reply.
    std::vector<std::size_t> order(pending_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return pending_[a].nextTriggerDate < pending_[b].nextTriggerDate;
    });
    std::vector<NotificationRequest> pending;
    std::vector<Row> rows;
    for (std::size_t i : order) {
        pending.push_back(std::move(pending_[i]));
        rows.push_back(rows_[i]);
    }
    pending_ = std::move(pending);
    rows_ = std::move(rows);
    ReviveLostTimers();
}

void StoredNotifications::ReviveLostTimers() {
    const auto boot = timers_ ? timers_->BootTime() : std::nullopt;
    if (!boot) return;
    const long long bootSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(boot->time_since_epoch()).count();
    const Clock::TimePoint now = clock_.Now();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        if (row.timerBooked == 0 || row.timerBooked >= bootSeconds) continue;
        row.timerBooked = 0;  // gone with the restart: shown here when due, unless booked again
        if (pending_[i].nextTriggerDate <= now || !BookTimer(pending_[i], row)) MarkTimer(row);
    }
}

bool StoredNotifications::BookTimer(const NotificationRequest& request, Row& row) {
    if (!timers_ ||
        !timers_->Book(request.identifier, ToLocalDateTime(request.nextTriggerDate), request.content))
        return false;
    row.timerBooked = std::max<long long>(
        1, std::chrono::duration_cast<std::chrono::seconds>(clock_.Now().time_since_epoch()).count());
    MarkTimer(row);
    return true;
}

void StoredNotifications::GetPendingNotificationRequests(PendingReply reply) {
    if (reply) queries_.push_back(std::move(reply));
}

std::string StoredNotifications::ScheduleNotification(Clock::TimePoint time,
                                                      const NotificationContent& content) {
    time = WholeSeconds(time);
    for (const NotificationRequest& r : pending_) {
        if (r.nextTriggerDate == time && r.content == content) return r.identifier;
    }
    if (time < WholeSeconds(clock_.Now())) return {};

    const std::string due = FormatLocalDateTime(time);
    const long long id = Insert(due, content);
    TracePlatform("notify", {due + " " + content.title, content.subtitle, content.body});

    Row row{id, 0};
    NotificationRequest request{Identifier(id), content, time, false};
    BookTimer(request, row);
    const auto at = std::upper_bound(
        pending_.begin(), pending_.end(), time,
        [](Clock::TimePoint t, const NotificationRequest& r) { return t < r.nextTriggerDate; });
    rows_.insert(rows_.begin() + (at - pending_.begin()), row);
    pending_.insert(at, std::move(request));
    return Identifier(id);
}

void StoredNotifications::OnInput() {
    DeliverDue();
    if (queries_.empty()) return;
    // Queries asked for during this frame's own reply wait for the next frame.
    std::vector<PendingReply> queries;
    queries.swap(queries_);
    for (PendingReply& reply : queries) {
        const std::vector<NotificationRequest> pending = pending_;
        Guarded(kModule, [&] { reply(pending); });
    }
}

void StoredNotifications::DeliverDue() {
    const Clock::TimePoint now = clock_.Now();
    while (!pending_.empty() && pending_.front().nextTriggerDate <= now) {
        const NotificationRequest request = std::move(pending_.front());
        const Row row = rows_.front();
        pending_.erase(pending_.begin());
        rows_.erase(rows_.begin());
        Erase(row.id);
        if (row.timerBooked != 0 || !presenter_) continue;
        if (presenter_->Present(request.content)) ++shown_;
    }
}

long long StoredNotifications::Insert(const std::string& due, const NotificationContent& content) {
    const long long id = nextMemoryId_++;
    if (table_) table_->PutReminder({id, due, content.title, content.subtitle, content.body, 0});
    return id;
}

void StoredNotifications::MarkTimer(const Row& row) {
    if (table_) table_->MarkReminder(row.id, row.timerBooked);
}

void StoredNotifications::Erase(long long id) {
    if (table_) table_->EraseReminder(id);
}

}  // namespace host
