#include "host/ui/text_graphic.h"

#include <algorithm>

#include "host/ui/font_metrics.h"

namespace host {

const std::vector<TextRun>& TextGraphic::Runs() const {
    if (!runsMade_ || runsSource_ != text_ || runsBold_ != bold_) {
        runs_ = MakeRuns(text_);
        if (bold_)
            for (TextRun& run : runs_) run.bold = true;
        runsSource_ = text_;
        runsBold_ = bold_;
        runsMade_ = true;
    }
    return runs_;
}

float TextGraphic::PreferredWidth() const {
    FontMetrics& metrics = FontMetrics::Current();
    float widest = 0.0f;
    float line = 0.0f;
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

}  // namespace host
