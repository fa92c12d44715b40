// Owns the finish-line object and moves it to the level length at every reset.
#pragma once

#include "framework/events/subscriptions.h"
#include "host/core/component.h"
#include "host/core/fields_fwd.h"
#include "host/core/resources.h"

namespace Quarro {

class FinishGenerator : public host::Component {
  public:
    const host::Template* finishTemplate = nullptr;  // authored
    host::Handle<host::GameObject> finishObject;

    void OnGamePostReset();

    static void Describe(host::Fields<FinishGenerator>& f);

  protected:
    void Awake() override;

  private:
    Tessel::Subscriptions<1> subscriptions_;
};

}  // namespace Quarro
