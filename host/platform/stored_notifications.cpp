/*
 * Keeps reminders in two parallel lists, pending_ and rows_, sorted by due time, and mirrors them
 * in an SQLite table when there is one. The constructor loads and sorts the table, then looks for
 * timers lost to a restart. ScheduleNotification stores a request and tries to book a timer for
 * it; OnInput takes due requests off the front and then answers the queued queries. An index must
 * mean the same request in both lists, so insertions, removals and sorting are done on both
 * together.
 */
#include "host/platform/stored_notifications.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "host/core/log.h"
#include "host/platform/platform_trace.h"

namespace host {
namespace {

constexpr std::string_view kModule = "notifications";

struct StatementCloser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// Returns null after logging when the SQL cannot be prepared; callers test for that before they
// bind or step.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        Log::Error(kModule, std::string("cannot prepare \"") + sql + "\": " + sqlite3_errmsg(db));
        sqlite3_finalize(s);
        return nullptr;
    }
    return Statement(s);
}

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // SQLite binds a null pointer as NULL, which the NOT NULL columns refuse, so an empty view
    // without data becomes "". SQLITE_TRANSIENT makes SQLite copy the text, so it need not outlive
    // the call.
    sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

std::string Column(sqlite3_stmt* s, int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
    // The text is fetched before its byte count, so the count belongs to the UTF-8 form. NULL
    // reads as an empty string.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, index))) : std::string();
}

Clock::TimePoint WholeSeconds(Clock::TimePoint time) {
    return std::chrono::floor<std::chrono::seconds>(time);
}

// Built from the row id alone, so a request keeps its identifier across restarts: row 7 is
// "quarro-reminder-7" in every run.
std::string Identifier(long long id) {
    return "quarro-reminder-" + std::to_string(id);
}

}  // namespace

StoredNotifications::StoredNotifications(sqlite3* db, const Clock& clock, NotificationPresenter* presenter,
                                         ReminderTimers* timers)
    : db_(db), clock_(clock), presenter_(presenter), timers_(timers) {
    Load();
}

void StoredNotifications::Load() {
    if (!db_) return;
    char* error = nullptr;
    const int rc =
        sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS notifications ("
                     "id INTEGER PRIMARY KEY AUTOINCREMENT, due TEXT NOT NULL, title TEXT NOT NULL, "
                     "subtitle TEXT NOT NULL, body TEXT NOT NULL, timer INTEGER NOT NULL DEFAULT 0, "
                     "UNIQUE (due, title, subtitle, body))",
                     nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        Log::Error(kModule, std::string("cannot keep notification requests in the save file: ") +
                                (error ? error : sqlite3_errmsg(db_)) + "; they last for this run only");
        sqlite3_free(error);
        // With db_ null, Insert hands out ids from memory, and MarkTimer and Erase do nothing.
        db_ = nullptr;
        return;
    }
    Statement select = Prepare(db_, "SELECT id, due, title, subtitle, body, timer FROM notifications");
    if (!select) return;
    std::vector<long long> unreadable;
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        const long long id = sqlite3_column_int64(select.get(), 0);
        const std::string due = Column(select.get(), 1);
        const auto time = ParseLocalDateTime(due);
        if (!time) {
            Log::Warning(kModule, "notification request " + std::to_string(id) +
                                      " has the unreadable time \"" + due + "\"; it is dropped");
            unreadable.push_back(id);
            continue;
        }
        pending_.push_back({Identifier(id),
                            {Column(select.get(), 2), Column(select.get(), 3), Column(select.get(), 4)},
                            *time,
                            false});
        rows_.push_back({id, sqlite3_column_int64(select.get(), 5)});
        nextMemoryId_ = std::max(nextMemoryId_, id + 1);
    }
    // The query is closed before the unreadable rows are deleted, so the table does not change
    // while it is being read.
    select.reset();
    for (long long id : unreadable) Erase(id);
    // Trigger order, the order of the pending reply.
    std::vector<std::size_t> order(pending_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices rather than requests, so that one order can be applied to both lists. Times
    // 11:00, 09:00, 10:00 give the order 1, 2, 0.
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

// Finds timers booked before the last system start. With a boot at second 1000, a timer booked at
// 900 is lost and one booked at 1000 is kept. Without a boot time nothing is changed.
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
        // A successful BookTimer stores the new mark itself. When the time has passed or booking
        // fails, the 0 is stored here, and DeliverDue then shows the reminder.
        if (pending_[i].nextTriggerDate <= now || !BookTimer(pending_[i], row)) MarkTimer(row);
    }
}

bool StoredNotifications::BookTimer(const NotificationRequest& request, Row& row) {
    if (!timers_ ||
        !timers_->Book(request.identifier, ToLocalDateTime(request.nextTriggerDate), request.content))
        return false;
    // At least 1, because 0 means that no timer was booked, even if the clock stands at or before
    // the Unix epoch.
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
    // Fractions are cut off because the table stores whole seconds; otherwise a repeated request
    // would not match its reloaded copy.
    time = WholeSeconds(time);
    for (const NotificationRequest& r : pending_) {
        if (r.nextTriggerDate == time && r.content == content) return r.identifier;
    }
    // Duplicates are looked up first, so an overdue request not yet delivered still returns its
    // identifier. The current second is accepted: at 12:00:05.7, a request for 12:00:05.2 passes
    // and is due at the next OnInput.
    if (time < WholeSeconds(clock_.Now())) return {};

    const std::string due = FormatLocalDateTime(time);
    long long id = 0;
    if (!Insert(due, content, id)) return {};
    TracePlatform("notify", {due + " " + content.title, content.subtitle, content.body});

    Row row{id, 0};
    NotificationRequest request{Identifier(id), content, time, false};
    // Needs the id from Insert, since MarkTimer updates that row. A refusal leaves timerBooked at
    // 0, so DeliverDue shows the reminder.
    BookTimer(request, row);
    // The first later request, so equal times stay in the order they were asked for.
    const auto at = std::upper_bound(
        pending_.begin(), pending_.end(), time,
        [](Clock::TimePoint t, const NotificationRequest& r) { return t < r.nextTriggerDate; });
    // rows_ goes first because inserting into pending_ invalidates `at`, from which the shared
    // index is computed.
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
        // Each reply gets its own copy, since a reply may schedule a request and so change
        // pending_.
        const std::vector<NotificationRequest> pending = pending_;
        Guarded(kModule, [&] { reply(pending); });
    }
}

void StoredNotifications::DeliverDue() {
    const Clock::TimePoint now = clock_.Now();
    while (!pending_.empty() && pending_.front().nextTriggerDate <= now) {
        // Taken out of the lists and the table before it is shown, so a failed Present is not
        // tried again.
        const NotificationRequest request = std::move(pending_.front());
        const Row row = rows_.front();
        pending_.erase(pending_.begin());
        rows_.erase(rows_.begin());
        Erase(row.id);
        // A booked timer shows the reminder itself; showing it here too would show it twice.
        if (row.timerBooked != 0 || !presenter_) continue;
        if (presenter_->Present(request.content)) ++shown_;
    }
}

bool StoredNotifications::Insert(const std::string& due, const NotificationContent& content, long long& id) {
    if (!db_) {
        id = nextMemoryId_++;
        return true;
    }
    Statement insert =
        Prepare(db_, "INSERT INTO notifications (due, title, subtitle, body) VALUES (?1, ?2, ?3, ?4)");
    if (!insert) return false;
    BindText(insert.get(), 1, due);
    BindText(insert.get(), 2, content.title);
    BindText(insert.get(), 3, content.subtitle);
    BindText(insert.get(), 4, content.body);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
        Log::Error(kModule, std::string("cannot store the notification request for ") + due + ": " +
                                sqlite3_errmsg(db_));
        return false;
    }
    // Read straight after the insert, because the next insert on this connection would change it.
    id = sqlite3_last_insert_rowid(db_);
    return true;
}

void StoredNotifications::MarkTimer(const Row& row) {
    if (!db_) return;
    Statement update = Prepare(db_, "UPDATE notifications SET timer = ?2 WHERE id = ?1");
    if (!update) return;
    sqlite3_bind_int64(update.get(), 1, row.id);
    sqlite3_bind_int64(update.get(), 2, row.timerBooked);
    if (sqlite3_step(update.get()) != SQLITE_DONE)
        Log::Error(kModule, std::string("cannot mark notification request ") + std::to_string(row.id) + ": " +
                                sqlite3_errmsg(db_));
}

void StoredNotifications::Erase(long long id) {
    if (!db_) return;
    Statement erase = Prepare(db_, "DELETE FROM notifications WHERE id = ?1");
    if (!erase) return;
    sqlite3_bind_int64(erase.get(), 1, id);
    if (sqlite3_step(erase.get()) != SQLITE_DONE)
        Log::Error(kModule, std::string("cannot remove notification request ") + std::to_string(id) + ": " +
                                sqlite3_errmsg(db_));
}

}  // namespace host
