// The settings screen: the sound switch, the language choice and the privacy-policy page. The stored
// sound and language choices are applied at start-up, whether or not the screen is ever opened.
#pragma once

#include <string>

#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"
#include "game/audio/sound_manager.h"
#include "host/core/fields_fwd.h"
#include "host/ui/dropdown.h"
#include "host/ui/toggle.h"

namespace Quarro::UI {

class SettingsManager : public Tessel::UI::CanvasElement {
  public:
    static constexpr const char* SoundKey = "SOUND_CONF";
    static constexpr const char* LanguageKey = "LENGUAGE_CONF";
    // A build setting (QUARRO_PRIVACY_URL).
    static const char* const PrivacyPolicyUrl;

    host::Handle<SoundManager> sm;          // authored
    host::Handle<host::Dropdown> dropDown;  // authored: options in the order Spanish, English, Portuguese
    host::Handle<host::Toggle> tg;          // authored

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override {}
    void OnStartHiding() override;

    void OnCloseSettings();
    void ChangeStateSounds();
    void ChangeGameLenguage(int option);
    void OnClickPrivacity();

    // The language of a dropdown value: 0 Spanish, 2 Portuguese, any other English.
    static std::string LanguageOf(int value);

    static void Describe(host::Fields<SettingsManager>& f);

  protected:
    void Awake() override;

  private:
    Tessel::Subscriptions<1> subscriptions_;
};

}  // namespace Quarro::UI
