// The reset step of a group made without an ObstaclesHolder (hand-placed obstacles only): at the next
// reset the group's own object goes too, as a holder's group does, instead of staying behind empty
// once its obstacles have removed themselves.
#pragma once

#include "framework/events/subscriptions.h"
#include "host/core/component.h"

namespace Quarro {

class GroupReset : public host::Component {
  public:
    void OnGamePreReset();

  protected:
    void Awake() override;

  private:
    Tessel::Subscriptions<1> subscriptions_;
};

}  // namespace Quarro
