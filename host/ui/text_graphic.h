// Base of the text components: a string drawn at a font size, colour and alignment, broken into styled
// runs, with the width it needs on one line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/ui/graphic.h"
#include "host/ui/rich_text_markup.h"
#include "host/ui/text_alignment.h"

namespace host {

class TextGraphic : public Graphic {
  public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Canvas units.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

    // The styled runs to draw, in order (line breaks are '\n' inside them).
    const std::vector<TextRun>& Runs() const;
    // The width the text needs on one line with its font settings, in canvas units; with line breaks,
    // the widest line. Measured with FontMetrics::Current().
    float PreferredWidth() const;

  protected:
    // Texts are labels: they let presses through unless authored otherwise.
    TextGraphic() : Graphic(false) {}
    virtual std::vector<TextRun> MakeRuns(std::string_view text) const = 0;

    // Adds "text", "fontSize" and "alignment" and the graphic's fields to a derived type's description.
    template <typename T>
    static void DescribeText(Fields<T>& f) {
        DescribeGraphic(f);
        f.template Optional<std::string>("text", &TextGraphic::text_);
        f.template Optional<int>("fontSize", &TextGraphic::fontSize_);
        f.template Optional<TextAlignment>("alignment", &TextGraphic::alignment_);
    }

  private:
    std::string text_;
    int fontSize_ = 32;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    // Runs are rebuilt when the text differs from the one they were made from.
    mutable std::vector<TextRun> runs_;
    mutable std::string runsSource_;
    mutable bool runsMade_ = false;
};

}  // namespace host
