// A message for a player who started the game from a launcher, which shows no standard error.
#pragma once

#include <string>

namespace host {

// Shows the message in a box and waits until it is closed; false where no box can be shown (no
// display).
bool ShowMessageBox(const std::string& title, const std::string& message);

}  // namespace host
