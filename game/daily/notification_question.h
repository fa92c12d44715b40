// The game's own question before the browser's: after the first daily claim that booked reminders while
// the browser's notifications are undecided, a small dialog asks whether to show them. Yes asks the
// browser from that tap; no never asks. The answer is kept in the save, so the question comes once.
#pragma once

#include "host/core/component.h"
#include "host/core/fields.h"

namespace host {
class Transform;
}

namespace Quarro {

class NotificationQuestion : public host::Component {
  public:
    static constexpr const char* AnswerKey = "NotificationQuestion";
    static constexpr int Yes = 1;
    static constexpr int No = 2;
    static constexpr const char* Prefab = "prefabs/notification_question.json";

    // Shows the dialog over `screen` when the claim just made calls for it and it was never answered.
    static void AfterClaim(host::Transform& screen);

    void OnYes();
    void OnNo();

    static void Describe(host::Fields<NotificationQuestion>& f);

  private:
    void Answer(int answer);
};

}  // namespace Quarro
