/*
 * Fills the sibling text graphic with its key's translation, polling the localization version so
 * that unchanged frames leave the text alone.
 */
#include "game/ui/localized_text.h"

#include "host/core/fields.h"
#include "host/core/game_object.h"
#include "host/platform/localization.h"
#include "host/ui/text_graphic.h"

namespace Quarro {

void LocalizedText::Describe(host::Fields<LocalizedText>& f) {
    f.Add("key", &LocalizedText::key);
}

void LocalizedText::Refresh() {
    if (!host::Localization::IsSet()) return;
    host::Localization& texts = host::Localization::Get();
    if (shown_ && shownVersion_ == texts.Version()) return;
    if (auto* text = Object().GetComponent<host::TextGraphic>()) text->SetText(texts.GetText(key));
    // Recorded even when no text graphic was found, so the search waits for the next version.
    shownVersion_ = texts.Version();
    shown_ = true;
}

}  // namespace Quarro
