// The frame-time overlay: the smoothed unscaled frame time and frame rate in the top right corner.
#pragma once

#include <string>

#include "host/core/component.h"
#include "host/ui/immediate_label.h"

namespace Quarro {

class FPSDisplay : public host::Component {
  public:
    static constexpr float Smoothing = 0.1f;

    float deltaTime = 0.0f;  // seconds, exponential moving average

    // The label of one GUI pass on a screen of `width` × `height` pixels.
    static host::Rect LabelRect(int width, int height);
    static host::LabelStyle Style(int height);
    // "16.7 ms (60 fps)"; an average of 0 reads "0.0 ms (inf fps)".
    static std::string Format(float deltaTime);

  protected:
    void Update() override;
    void OnGUI() override;
};

}  // namespace Quarro
