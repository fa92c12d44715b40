/*
 * Swings an element to both sides of its resting x in shrinking moves that end on that x.
 */
#include "game/ui/shake.h"

#include "framework/core/base.h"

namespace Quarro::UI {

void Shake(Tessel::Core::Base& element, const char* id, float distance, float seconds) {
    element.KillSequence(id, true);  // back where it stood before shaking again
    const float x = element.GetPositionX();
    const float d = distance;
    // The moves take 0.5 + 1 + 1 + 1 + 1.5 = 5 steps, so 0.4 seconds gives steps of 0.08.
    const float step = seconds / 5.0f;
    element
        .Sequence({element.MoveX(x + d, step * 0.5f), element.MoveX(x - d, step),
                   element.MoveX(x + d * 0.6f, step), element.MoveX(x - d * 0.3f, step),
                   element.MoveX(x, step * 1.5f)})
        .SetId(id);
}

}  // namespace Quarro::UI
