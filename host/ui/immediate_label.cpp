#include "host/ui/immediate_label.h"

#include <cstdint>

#include "host/core/engine.h"
#include "host/core/time.h"

namespace host {
namespace {

struct Requests {
    std::uint64_t frame = 0;
    std::vector<LabelRequest> labels;

    // Requests of an earlier frame are dropped when the frame count has moved on.
    std::vector<LabelRequest>& Current() {
        if (frame != Time::FrameCount()) {
            labels.clear();
            frame = Time::FrameCount();
        }
        return labels;
    }
};

Requests& State() {
    return Engine::Current().State<Requests>();
}

}  // namespace

void ImmediateLabel::Draw(const Rect& rect, std::string text, const LabelStyle& style) {
    State().Current().push_back(LabelRequest{rect, std::move(text), style});
}

std::span<const LabelRequest> ImmediateLabel::ThisFrame() {
    return State().Current();
}

}  // namespace host
