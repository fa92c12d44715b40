#include "host/ui/text_graphic.h"

#include <algorithm>

#include "host/ui/font_metrics.h"
#include "host/ui/rect_transform.h"

namespace host {

const std::vector<TextRun>& TextGraphic::Runs() const {
    if (!runsMade_ || runsSource_ != text_ || runsBold_ != bold_) {
        if (IsPlain(text_)) {
            // One run in the component's own style, written into the storage the last one left: a
            // changing number (a balance counting up) takes nothing from the heap once warm.
            runs_.resize(text_.empty() ? 0 : 1);
            if (!text_.empty()) {
                runs_[0].text.assign(text_);
                runs_[0].bold = false;
                runs_[0].color.reset();
                runs_[0].size.reset();
            }
        } else {
            runs_ = MakeRuns(text_);
        }
        if (bold_)
            for (TextRun& run : runs_) run.bold = true;
        runsSource_.assign(text_);
        runsBold_ = bold_;
        runsMade_ = true;
    }
    return runs_;
}

float TextGraphic::PreferredWidth() const {
    FontMetrics& metrics = FontMetrics::Current();
    float widest = 0.0f;
    float line = 0.0f;
    // The line width carries over from run to run, as only '\n' ends a line: "ab\nc" followed by
    // "d" measures "ab", then "c" plus "d".
    for (const TextRun& run : Runs()) {
        const int size = run.size.value_or(fontSize_);
        std::string_view rest = run.text;
        while (true) {
            const std::size_t br = rest.find('\n');
            line += metrics.LineWidth(rest.substr(0, br), size, run.bold);
            if (br == std::string_view::npos) break;
            widest = std::max(widest, line);
            line = 0.0f;
            rest.remove_prefix(br + 1);
        }
    }
    return std::max(widest, line);
}

int TextGraphic::DrawnFontSize() const {
    const RectTransform* rect = bestFit_ ? GetRectTransform() : nullptr;
    if (!rect) return fontSize_;
    const float room = rect->Size().x;
    if (fit_.fontSize == fontSize_ && fit_.bold == bold_ && fit_.room == room && fit_.text == text_)
        return fit_.size;
    // Widths grow with the size in proportion, so one measure finds the size that fits.
    const float width = PreferredWidth();
    // At font size 40, a width of 500 in a room of 400 gives 32; a room of 50 gives 4, raised to
    // 8. The cast rounds down so the text does not exceed the room. For a font size below
    // MinFittedSize the lower bound drops to that size, since std::clamp needs its bounds in
    // order.
    int size = fontSize_;
    if (width > room && width > 0.0f)
        size = std::clamp(static_cast<int>(static_cast<float>(fontSize_) * room / width),
                          std::min(MinFittedSize, fontSize_), fontSize_);
    fit_ = Fit{text_, fontSize_, bold_, room, size};
    return size;
}

}  // namespace host
