/*
 * Ties the sound toggle and the language dropdown to the stored preferences, the sound manager and
 * the localization. Awake connects the controls first and then applies the stored choices. Later
 * changes arrive through the controls' callbacks, which apply the new value and store it under the
 * same key that Awake reads.
 */
#include "game/ui/settings_manager.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/core/fields.h"
#include "host/platform/browser.h"
#include "host/platform/localization.h"
#include "host/store/prefs.h"

#ifndef QUARRO_PRIVACY_URL
#define QUARRO_PRIVACY_URL "https://quarro.org/privacy"
#endif

namespace Quarro::UI {

using Tessel::Bind;
using Tessel::Events;

const char* const SettingsManager::PrivacyPolicyUrl = QUARRO_PRIVACY_URL;

void SettingsManager::Subscribe() {
    subscriptions_.Add(Events::ShowSettings, Bind<&SettingsManager::Show>(this));
}

void SettingsManager::Unsubscribe() {
    subscriptions_.Clear();
}

void SettingsManager::OnStartHiding() {
    // Start binds its Show to this event, so hiding the settings brings the title screen back.
    Events::CloseStore.Call();
}

void SettingsManager::OnCloseSettings() {
    Hide();
}

void SettingsManager::Awake() {
    // The controls outlive nothing they call into: the reactions reach this screen through a handle.
    const host::Handle<SettingsManager> self(this);
    if (host::Toggle* toggle = tg.Get()) {
        toggle->OnValueChanged().Connect([self](bool) {
            if (SettingsManager* s = self.Get()) s->ChangeStateSounds();
        });
    }
    if (host::Dropdown* dropdown = dropDown.Get()) {
        dropdown->OnValueChanged().Connect([self](int value) {
            if (SettingsManager* s = self.Get()) s->ChangeGameLenguage(value);
        });
    }

    host::KeyValueStore& store = host::Prefs::Get();
    // With nothing stored the sound is on; otherwise only 1 means on, so a stored 0 gives silence.
    const bool sound = !store.HasKey(SoundKey) || store.GetInt(SoundKey, 1) == 1;
    if (SoundManager* sounds = sm.Get()) sounds->canPlay = sound;
    if (host::Toggle* toggle = tg.Get()) toggle->SetIsOn(sound);
    const std::string language = store.HasKey(LanguageKey) ? store.GetString(LanguageKey)
                                                           : std::string(host::Localization::DefaultLanguage);
    host::Localization::Get().SetLanguage(language);
    // The list shows the language in use; an unknown stored name leaves it on its authored option.
    if (host::Dropdown* dropdown = dropDown.Get()) {
        // With "Portuguese" stored, 0 and 1 give other names and 2 matches, so option 2 is chosen.
        // Setting it without notifying keeps ChangeGameLenguage from storing the language again.
        for (const int value : {0, 1, 2}) {
            if (LanguageOf(value) == language) dropdown->SetValueWithoutNotify(value);
        }
    }
}

// The state is read from the toggle itself, so the method needs no argument; without a toggle
// nothing is changed or stored.
void SettingsManager::ChangeStateSounds() {
    host::Toggle* toggle = tg.Get();
    if (!toggle) return;
    const bool on = toggle->IsOn();
    if (SoundManager* sounds = sm.Get()) sounds->canPlay = on;
    host::Prefs::Get().SetInt(SoundKey, on ? 1 : 0);
}

// These names are also what is stored under LanguageKey and passed to SetLanguage, so renaming one
// would leave choices already saved without a matching option.
std::string SettingsManager::LanguageOf(int value) {
    switch (value) {
        case 0:
            return "Spanish";
        case 2:
            return "Portuguese";
        default:
            return "English";
    }
}

// The argument is ignored: the dropdown's own value decides, and without a dropdown the language
// stays as it is.
void SettingsManager::ChangeGameLenguage(int /*option*/) {
    host::Dropdown* dropdown = dropDown.Get();
    if (!dropdown) return;
    const std::string language = LanguageOf(dropdown->Value());
    host::Localization::Get().SetLanguage(language);
    host::Prefs::Get().SetString(LanguageKey, language);
}

void SettingsManager::OnClickPrivacity() {
    host::Browser::Get().OpenUrl(PrivacyPolicyUrl);
}

void SettingsManager::Describe(host::Fields<SettingsManager>& f) {
    DescribeCanvasElement(f);
    f.Add("sm", &SettingsManager::sm)
        .Add("dropDown", &SettingsManager::dropDown)
        .Add("tg", &SettingsManager::tg)
        .Operation("OnCloseSettings", &SettingsManager::OnCloseSettings)
        .Operation("OnClickPrivacity", &SettingsManager::OnClickPrivacity);
}

}  // namespace Quarro::UI
