// Keeps every call in memory, for tests of the callers: every booking asked for (duplicates included),
// and pending queries that wait until the test answers them.
#pragma once

#include <string>
#include <vector>

#include "host/platform/local_notifications.h"

namespace host {

class RecordingNotifications final : public LocalNotifications {
  public:
    struct Booking {
        Clock::TimePoint time;
        NotificationContent content;
        friend bool operator==(const Booking&, const Booking&) = default;
    };

    void GrantConsent() override {
        consent_ = NotificationConsent::Granted;
        ++consentGrants_;
    }
    NotificationConsent Consent() const override { return consent_; }
    bool IsInitialized() const override { return initialized_; }
    void Initialize() override {
        initialized_ = true;
        ++initializations_;
    }
    void GetPendingNotificationRequests(PendingReply reply) override { queries_.push_back(std::move(reply)); }
    std::string ScheduleNotification(Clock::TimePoint time, const NotificationContent& content) override {
        bookings_.push_back({time, content});
        // Numbered after the push, so the first booking gives "recorded-1". ClearBookings starts
        // the numbering again, and identifiers then repeat.
        return "recorded-" + std::to_string(bookings_.size());
    }

    // Answers every waiting query with `pending`.
    void AnswerPending(const std::vector<NotificationRequest>& pending) {
        // The queue is emptied before the first reply runs. A reply that asks again therefore
        // lands in queries_ for the next AnswerPending, and does not grow the vector being walked.
        std::vector<PendingReply> queries;
        queries.swap(queries_);
        for (auto& reply : queries) reply(pending);
    }

    // Sets the state without counting, so ConsentGrants reports GrantConsent calls alone.
    void SetConsent(NotificationConsent consent) { consent_ = consent; }
    const std::vector<Booking>& Bookings() const { return bookings_; }
    void ClearBookings() { bookings_.clear(); }
    std::size_t WaitingQueries() const { return queries_.size(); }
    int ConsentGrants() const { return consentGrants_; }
    int Initializations() const { return initializations_; }

  private:
    NotificationConsent consent_ = NotificationConsent::Unset;
    bool initialized_ = false;
    std::vector<PendingReply> queries_;
    std::vector<Booking> bookings_;
    int consentGrants_ = 0;
    int initializations_ = 0;
};

}  // namespace host
