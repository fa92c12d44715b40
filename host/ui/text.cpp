/*
 * Plain text becomes one run without styles; empty text gives no runs.
 */
#include "host/ui/text.h"

#include "host/core/fields.h"

namespace host {

std::vector<TextRun> Text::MakeRuns(std::string_view text) const {
    if (text.empty()) return {};
    TextRun run;
    run.text = text;
    return {std::move(run)};
}

}  // namespace host
