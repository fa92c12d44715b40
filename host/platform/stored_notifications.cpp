/*
 * Moves each reminder from the table or ScheduleNotification into pending_, then into due_ when
 * its time comes, and out once it has been shown. OnInput drives this each frame: TakeDue moves
 * what has fallen due, Deliver posts a job to the worker, and that job's completion, Delivered,
 * erases or keeps the requests. rows_ matches pending_ index for index, so the two must change
 * together. Completions find their request by id, because it may have moved between the lists by
 * then.
 */
#include "host/platform/stored_notifications.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "host/core/log.h"
#include "host/platform/platform_trace.h"

namespace host {
namespace {

constexpr std::string_view kModule = "notifications";

// Drops the fraction, so 12:00:00.7 becomes 12:00:00 and requests within the same second compare
// equal.
Clock::TimePoint WholeSeconds(Clock::TimePoint time) {
    return std::chrono::floor<std::chrono::seconds>(time);
}

std::string Identifier(long long id) {
    return "quarro-reminder-" + std::to_string(id);
}

// A due request as the worker sees it: copies only.
struct Delivery {
    long long id;
    std::string identifier;
    NotificationContent content;
};

}  // namespace

StoredNotifications::StoredNotifications(ReminderTable* table, const Clock& clock,
                                         NotificationPresenter* presenter, ReminderTimers* timers,
                                         PlatformWorker* worker)
    : table_(table),
      clock_(clock),
      presenter_(presenter),
      timers_(timers),
      ownWorker_(worker ? nullptr : std::make_unique<PlatformWorker>(PlatformWorker::Mode::Caller)),
      worker_(worker ? worker : ownWorker_.get()) {
    Load();
}

StoredNotifications::~StoredNotifications() {
    // A shared worker may still hold completions that captured this object; with the flag gone
    // they fail to lock it and do nothing.
    alive_.reset();
}

void StoredNotifications::Load() {
    if (!table_) return;
    std::vector<long long> unreadable;
    for (ReminderRow& row : table_->Reminders(nextMemoryId_)) {
        const auto time = ParseLocalDateTime(row.due);
        if (!time) {
            Log::Warning(kModule, "notification request " + std::to_string(row.id) +
                                      " has the unreadable time \"" + row.due + "\"; it is dropped");
            // Erased after the loop, so the table does not change while its rows are being walked.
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
    // Sorts indices rather than requests, so that one order can rearrange both lists: times 9:00,
    // 7:00, 8:00 give 1, 2, 0. Equal times keep the table's order.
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
    // Comes last because it pairs rows_ and pending_ by index.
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
        // With a start at 1500, a timer booked at 1000 is lost and one booked at 2000 still
        // stands.
        if (row.timerBooked == 0 || row.timerBooked >= bootSeconds) continue;
        row.timerBooked = 0;  // gone with the restart: shown here when due, unless booked again
        MarkTimer(row);
        // A request already due gets no new timer; with its mark cleared, it is shown without the
        // grace time.
        if (pending_[i].nextTriggerDate > now) BookTimer(pending_[i], row);
    }
}

long long StoredNotifications::UnixSeconds() const {
    // At least 1, because 0 in timerBooked means that there is no timer.
    return std::max<long long>(
        1, std::chrono::duration_cast<std::chrono::seconds>(clock_.Now().time_since_epoch()).count());
}

void StoredNotifications::BookTimer(const NotificationRequest& request, Row& row) {
    if (!timers_) return;
    // Set before the answer is known, so that a request falling due meanwhile still gets the
    // timer's grace time.
    row.timerAsked = true;
    // The job holds copies of the request and the id, never the row, which moves as the lists
    // change.
    worker_->Post([timers = timers_, request, id = row.id, alive = std::weak_ptr<bool>(alive_),
                   this]() -> PlatformWorker::Completion {
        const bool booked =
            timers->Book(request.identifier, ToLocalDateTime(request.nextTriggerDate), request.content);
        return [alive, this, id, booked] {
            if (alive.lock()) TimerBooked(id, booked);
        };
    });
}

void StoredNotifications::TimerBooked(long long id, bool booked) {
    const auto mark = [&](Row& row) {
        row.timerAsked = false;
        // A refused booking leaves timerBooked at 0, so the game shows the reminder itself.
        if (!booked) return;
        row.timerBooked = UnixSeconds();
        MarkTimer(row);
    };
    for (Row& row : rows_) {
        if (row.id == id) return mark(row);
    }
    // The request may have fallen due while its booking was on the way. If it is in neither list,
    // it has been erased and the answer is ignored.
    for (Due& due : due_) {
        if (due.row.id == id) return mark(due.row);
    }
}

void StoredNotifications::GetPendingNotificationRequests(PendingReply reply) {
    if (reply) queries_.push_back(std::move(reply));
}

std::string StoredNotifications::ScheduleNotification(Clock::TimePoint time,
                                                      const NotificationContent& content) {
    time = WholeSeconds(time);
    for (const NotificationRequest& r : pending_) {
        // Asking again for the same second and content books nothing new and returns the first
        // identifier.
        if (r.nextTriggerDate == time && r.content == content) return r.identifier;
    }
    // A time in the past gives an empty identifier, but the current second is still accepted: at
    // 12:00:00.7 a request for 12:00:00 goes in and falls due at the next OnInput.
    if (time < WholeSeconds(clock_.Now())) return {};

    const std::string due = FormatLocalDateTime(time);
    const long long id = Insert(due, content);
    TracePlatform("notify", {due + " " + content.title, content.subtitle, content.body});

    Row row{id, 0, false};
    NotificationRequest request{Identifier(id), content, time, false};
    // Booked before the row is copied into rows_, so the stored copy has timerAsked set.
    BookTimer(request, row);
    // Goes after equal times: a new 8:00 among 7:00, 8:00, 9:00 lands at index 2.
    const auto at = std::upper_bound(
        pending_.begin(), pending_.end(), time,
        [](Clock::TimePoint t, const NotificationRequest& r) { return t < r.nextTriggerDate; });
    // rows_ goes first: inserting into pending_ invalidates the iterator from which the index is
    // computed.
    rows_.insert(rows_.begin() + (at - pending_.begin()), row);
    pending_.insert(at, std::move(request));
    return Identifier(id);
}

void StoredNotifications::OnInput() {
    // Polled first, so the results of jobs posted in the last frame count in this one.
    if (ownWorker_) ownWorker_->Poll();
    TakeDue();
    Deliver();
    if (queries_.empty()) return;
    // Queries asked for during this frame's own reply wait for the next frame.
    std::vector<PendingReply> queries;
    queries.swap(queries_);
    for (PendingReply& reply : queries) {
        // Each reply gets a fresh copy, so it may schedule reminders without changing the list it
        // is reading, and later replies see what it added.
        const std::vector<NotificationRequest> pending = pending_;
        Guarded(kModule, [&] { reply(pending); });
    }
}

void StoredNotifications::TakeDue() {
    const Clock::TimePoint now = clock_.Now();
    while (!pending_.empty() && pending_.front().nextTriggerDate <= now) {
        Due due{std::move(pending_.front()), rows_.front(), {}, false};
        pending_.erase(pending_.begin());
        rows_.erase(rows_.begin());
        const bool timer = due.row.timerBooked != 0 || due.row.timerAsked;
        // Due at 12:00:00, a reminder is judged at 12:00:30 if a timer has it or has been asked,
        // otherwise at once.
        due.judgeAt = due.request.nextTriggerDate + (timer ? TimerGrace : std::chrono::seconds(0));
        due_.push_back(std::move(due));
    }
}

// Everything ready at once makes one notification, the latest's: a game started after three reminders
// fell due shows one, not three.
void StoredNotifications::Deliver() {
    // One delivery is in flight at a time, so no request is handed over twice. Without a
    // presenter, due requests simply stay in due_.
    if (!presenter_ || delivering_ || due_.empty()) return;
    const Clock::TimePoint now = clock_.Now();
    if (now < retryAt_) return;
    std::vector<Delivery> ready;
    for (Due& due : due_) {
        // Skips rather than stops, as judgeAt need not rise along the list: a reminder for
        // 12:00:10 without a timer is ready before one for 12:00:00 whose timer has until
        // 12:00:30.
        if (due.judgeAt > now) continue;
        due.delivering = true;
        ready.push_back({due.row.id, due.request.identifier, due.request.content});
    }
    if (ready.empty()) return;
    delivering_ = true;
    worker_->Post([presenter = presenter_, timers = timers_, ready = std::move(ready),
                   alive = std::weak_ptr<bool>(alive_), this]() -> PlatformWorker::Completion {
        std::vector<long long> fired, shown;
        const Delivery* latest = nullptr;
        for (const Delivery& d : ready) {
            if (timers && timers->Fired(d.identifier)) {
                fired.push_back(d.id);
                timers->Forget(d.identifier);
            } else {
                shown.push_back(d.id);
                // ready follows the order of due_, so the last one that no timer has shown wins.
                latest = &d;
            }
        }
        // When timers have shown everything, nothing is presented and the result counts as
        // accepted.
        const bool accepted = !latest || presenter->Present(latest->content);
        return [alive, this, fired = std::move(fired), shown = std::move(shown), accepted] {
            if (alive.lock()) Delivered(fired, shown, accepted);
        };
    });
}

void StoredNotifications::Delivered(const std::vector<long long>& fired, const std::vector<long long>& shown,
                                    bool accepted) {
    delivering_ = false;
    const auto in = [](const std::vector<long long>& ids, long long id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    std::vector<Due> kept;
    for (Due& due : due_) {
        // With 4 fired and 5 and 6 refused by the server, only 4 is erased. Requests that fell due
        // after the job was posted are in neither list and stay.
        const bool gone = in(fired, due.row.id) || (accepted && in(shown, due.row.id));
        if (gone) {
            Erase(due.row.id);
            continue;
        }
        due.delivering = false;
        kept.push_back(std::move(due));
    }
    due_ = std::move(kept);
    // No server was tried, so the retry time and the missing-server flag keep their values.
    if (shown.empty()) return;
    if (accepted) {
        ++shown_;
        if (serverMissing_) Log::Info(kModule, "a notification server took the waiting reminders");
        serverMissing_ = false;
        return;
    }
    // Kept in the table: tried again in a while, and at the next start. The presenter says why.
    retryAt_ = clock_.Now() + RetryInterval;
    serverMissing_ = true;
}

long long StoredNotifications::Insert(const std::string& due, const NotificationContent& content) {
    const long long id = nextMemoryId_++;
    // The final 0 records that no timer has the reminder yet; MarkTimer updates it once a booking
    // succeeds.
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
