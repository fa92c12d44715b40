// A refusal's answer: a short horizontal shake about where the element stands, as the sequence `id`.
// A shake started during another finishes that one first, so the element never drifts.
#pragma once

namespace Tessel::Core {
class Base;
}

namespace Quarro::UI {

void Shake(Tessel::Core::Base& element, const char* id, float distance, float seconds);

}  // namespace Quarro::UI
