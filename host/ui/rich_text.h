// A rich UI text: <b>, <color=#RRGGBB> and <size=N> tags in the string style the runs drawn.
#pragma once

#include "host/ui/text_graphic.h"

namespace host {

class RichText final : public TextGraphic {
  public:
    static void Describe(Fields<RichText>& f) { DescribeText(f); }

  protected:
    std::vector<TextRun> MakeRuns(std::string_view text) const override { return ParseRichText(text); }
    // Every tag starts with '<'; without one the markup is its own text.
    bool IsPlain(std::string_view text) const override { return text.find('<') == std::string_view::npos; }
};

}  // namespace host
