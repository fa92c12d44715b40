/*
 * Puts a yes/no dialog over a screen after a claim and stores the reply as 1 or 2. AfterClaim
 * creates the dialog, Describe registers OnYes and OnNo by name, and both end in Answer, which
 * saves and closes.
 */
#include "game/daily/notification_question.h"

#include "host/core/engine.h"
#include "host/core/fields.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/core/resources.h"
#include "host/platform/notification_question.h"
#include "host/store/prefs.h"

namespace Quarro {

void NotificationQuestion::AfterClaim(host::Transform& screen) {
    if (!host::TakeNotificationQuestion()) return;
    // Either stored answer, yes or no, keeps the dialog away. Without a store the answer could not
    // be kept, so nothing is asked.
    if (!host::Prefs::IsSet() || host::Prefs::Get().HasKey(AnswerKey)) return;
    host::Resources::Instantiate(host::Resources::LoadTemplate(Prefab), &screen);
    host::Log::Info("notifications", "asking whether to show the daily reminders");
}

void NotificationQuestion::OnYes() {
    // Within this tap's handling: the browser takes the question as the player's.
    host::AskForNotifications();
    Answer(Yes);
}

void NotificationQuestion::OnNo() {
    Answer(No);
}

void NotificationQuestion::Answer(int answer) {
    if (host::Prefs::IsSet()) host::Prefs::Get().SetInt(AnswerKey, answer);
    // The dialog closes even when there was no store to write to.
    host::Destroy(Object());
}

void NotificationQuestion::Describe(host::Fields<NotificationQuestion>& f) {
    f.Operation("OnYes", &NotificationQuestion::OnYes).Operation("OnNo", &NotificationQuestion::OnNo);
}

}  // namespace Quarro
