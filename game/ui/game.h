// The in-game display: the current and the next level number and the level's progress bar.
#pragma once

#include "framework/events/subscriptions.h"
#include "framework/ui/base_text.h"
#include "framework/ui/canvas_element.h"
#include "host/core/fields_fwd.h"
#include "host/ui/image.h"

namespace Quarro::UI {

class Game : public Tessel::UI::CanvasElement {
  public:
    host::Handle<Tessel::UI::BaseText> currentLevelText;  // authored
    host::Handle<Tessel::UI::BaseText> nextLevelText;     // authored
    host::Handle<host::Image> progressBar;                // authored, a filled image

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    static void Describe(host::Fields<Game>& f);

  protected:
    // Runs while the screen's object is active, under the result screens and during its own hide.
    void Update() override;

  private:
    Tessel::Subscriptions<3> subscriptions_;
};

}  // namespace Quarro::UI
