// The reminders kept in the save file beside the values (the notifications table): rows by identifier,
// written through the store, so that they commit in order with the values and with the action that
// booked them.
#pragma once

#include <string>
#include <vector>

namespace host {

struct ReminderRow {
    long long id = 0;
    std::string due;  // local time, "YYYY-MM-DD HH:MM:SS"
    std::string title;
    std::string subtitle;
    std::string body;
    long long timer = 0;  // when a service manager's timer took it (Unix seconds); 0: none
};

class ReminderTable {
  public:
    virtual ~ReminderTable() = default;

    // The rows as the store was opened, and the first identifier none of them (nor any row before them)
    // has used.
    virtual std::vector<ReminderRow> Reminders(long long& nextId) = 0;
    // Inside a transaction these wait for its commit, as the values do.
    virtual void PutReminder(const ReminderRow& row) = 0;
    virtual void MarkReminder(long long id, long long timer) = 0;
    virtual void EraseReminder(long long id) = 0;
};

}  // namespace host
