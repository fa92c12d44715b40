// A plain UI text: the string is drawn as written, in the component's colour and size.
#pragma once

#include "host/ui/text_graphic.h"

namespace host {

class Text final : public TextGraphic {
  public:
    static void Describe(Fields<Text>& f) { DescribeText(f); }

  protected:
    std::vector<TextRun> MakeRuns(std::string_view text) const override;
    bool IsPlain(std::string_view) const override { return true; }
};

}  // namespace host
