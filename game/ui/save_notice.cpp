/*
 * Polls the save state and the language version, and rewrites the line only when one differs from
 * what was last shown.
 */
#include "game/ui/save_notice.h"

#include "host/core/game_object.h"
#include "host/platform/localization.h"
#include "host/store/prefs.h"
#include "host/ui/text_graphic.h"

namespace Quarro {

void SaveNotice::Refresh(bool always) {
    const host::SaveState state = host::Prefs::IsSet() ? host::Prefs::Get().State() : host::SaveState::Saved;
    const std::uint64_t version = host::Localization::IsSet() ? host::Localization::Get().Version() : 0;
    // OnEnable forces the first pass: the remembered Saved and 0 could match the present values
    // and leave the authored text standing.
    if (!always && state == shownState_ && version == shownVersion_) return;
    shownState_ = state;
    shownVersion_ = version;
    auto* text = Object().GetComponent<host::TextGraphic>();
    if (!text) return;
    if (state == host::SaveState::Saved || !host::Localization::IsSet()) {
        text->SetText("");
        return;
    }
    text->SetText(
        host::Localization::Get().GetText(state == host::SaveState::Retrying ? RetryingKey : NotKeptKey));
}

}  // namespace Quarro
