// Base of the text components: a string drawn at a font size, colour and alignment, broken into styled
// runs, with the width it needs on one line. A run's own colour is multiplied by the component's, so
// fading or tinting the component reaches every run.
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
    // Copied into the text's own storage, which keeps its room: a warm text takes a new one of no
    // greater length without allocating.
    void SetText(std::string_view text) { text_.assign(text); }
    // Canvas units.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    // Whether lines wrap at the rectangle's width (between words; a word too long for a line breaks
    // where it overflows). Off, lines break only at '\n'.
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    // The whole text in the bold face (rich-text tags can only add bold, never take it away).
    bool Bold() const { return bold_; }
    void SetBold(bool on) { bold_ = on; }
    // Best fit: a text wider on one line than its rectangle is drawn at the size that fits (never
    // larger than the font size, never below MinFittedSize), so a long translation does not spill.
    static constexpr int MinFittedSize = 8;
    bool BestFit() const { return bestFit_; }
    void SetBestFit(bool on) { bestFit_ = on; }
    // The size the text is drawn at: the font size, or with best fit the size that fits.
    int DrawnFontSize() const;

    // A copy of the text drawn under it, shifted by the offset (canvas units, y up) in the shadow
    // colour, its alpha multiplied by the text's. A transparent colour (the default) draws none.
    Color ShadowColor() const { return shadowColor_; }
    void SetShadowColor(Color color) { shadowColor_ = color; }
    Vec2 ShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(Vec2 offset) { shadowOffset_ = offset; }
    bool HasShadow() const { return shadowColor_.a > 0.0f && shadowOffset_ != Vec2(0.0f); }

    // The styled runs to draw, in order (line breaks are '\n' inside them).
    const std::vector<TextRun>& Runs() const;
    // The width the text needs on one line with its font settings, in canvas units; with line breaks,
    // the widest line. Measured with FontMetrics::Current().
    float PreferredWidth() const;

  protected:
    // Texts are labels: they let presses through unless authored otherwise.
    TextGraphic() : Graphic(false) {}
    virtual std::vector<TextRun> MakeRuns(std::string_view text) const = 0;
    // Whether `text` is drawn as one run in the component's own style, as MakeRuns would make it.
    virtual bool IsPlain(std::string_view text) const = 0;

    // Adds "text", "fontSize", "alignment", "wrap", "bold", "bestFit", "shadowColor", "shadowOffset" and the
    // graphic's fields to a derived type's description.
    template <typename T>
    static void DescribeText(Fields<T>& f) {
        DescribeGraphic(f);
        f.template Optional<std::string>("text", &TextGraphic::text_);
        f.template Optional<int>("fontSize", &TextGraphic::fontSize_);
        f.template Optional<TextAlignment>("alignment", &TextGraphic::alignment_);
        f.template Optional<bool>("wrap", &TextGraphic::wrap_);
        f.template Optional<bool>("bold", &TextGraphic::bold_);
        f.template Optional<bool>("bestFit", &TextGraphic::bestFit_);
        f.template Optional<Color>("shadowColor", &TextGraphic::shadowColor_);
        f.template Optional<Vec2>("shadowOffset", &TextGraphic::shadowOffset_);
    }

  private:
    std::string text_;
    int fontSize_ = 32;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    bool wrap_ = true;
    bool bold_ = false;
    bool bestFit_ = false;
    Color shadowColor_{0.0f, 0.0f, 0.0f, 0.0f};
    Vec2 shadowOffset_{4.0f, -4.0f};
    // Runs are rebuilt when the text or the face differs from the ones they were made from.
    mutable std::vector<TextRun> runs_;
    mutable std::string runsSource_;
    mutable bool runsBold_ = false;
    mutable bool runsMade_ = false;
    // The fitted size is measured again only when the text, the size or the room changes.
    struct Fit {
        std::string text;
        int fontSize = -1;
        bool bold = false;
        float room = -1.0f;
        int size = 0;
    };
    mutable Fit fit_;
};

}  // namespace host
