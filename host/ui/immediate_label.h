// Immediate-mode labels (the frame-time overlay): each frame's GUI pass asks for labels again, and the
// draw pass of that frame reads what was asked for. The requests belong to the current engine.
//
// Label rectangles are screen pixels with the origin at the top-left and y down.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "host/core/math.h"
#include "host/ui/rect.h"
#include "host/ui/text_alignment.h"

namespace host {

struct LabelStyle {
    TextAlignment alignment = TextAlignment::UpperLeft;
    int fontSize = 14;  // pixels
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
};

struct LabelRequest {
    Rect rect;
    std::string text;
    LabelStyle style;
};

class ImmediateLabel {
  public:
    static void Draw(const Rect& rect, std::string text, const LabelStyle& style = {});
    // The labels asked for in the current frame, in order; earlier frames' requests are gone.
    static std::span<const LabelRequest> ThisFrame();
};

}  // namespace host
