// Whether the browser's notifications are still to be asked for, and asking for them. A browser asks the
// player once, so the game puts its own question first and asks the browser only on a yes; elsewhere the
// system shows notifications without asking and there is nothing to ask.
#pragma once

namespace host {

#ifdef __EMSCRIPTEN__
// True once after reminders were booked while the browser's permission is still undecided.
bool TakeNotificationQuestion();
// Asks the browser, from the player's gesture of this frame only (a browser refuses a question without one).
void AskForNotifications();
#else
inline bool TakeNotificationQuestion() {
    return false;
}
inline void AskForNotifications() {}
#endif

}  // namespace host
