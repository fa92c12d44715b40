/*
 * Swaps the main texture of two shared materials. Awake saves the textures they start with, Start
 * applies the worn skins through the same handlers that later selection events call, and OnDestroy
 * puts the saved textures back.
 */
#include "game/skins/skin_changer.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/skins/skin_manager.h"
#include "host/core/fields.h"

namespace Quarro {

void SkinChanger::Describe(host::Fields<SkinChanger>& f) {
    f.Add("ballMaterial", &SkinChanger::ballMaterial).Add("holeMaterial", &SkinChanger::holeMaterial);
}

using Tessel::Bind;
using Tessel::Events;

void SkinChanger::Awake() {
    ballMaterialAlive_ = ballMaterial;
    holeMaterialAlive_ = holeMaterial;
    // Has to be read before the first skin is applied, or the skin itself would be restored at the
    // end.
    if (ballMaterial) startBallTexture = ballMaterial->GetTexture(TextureID);
    if (holeMaterial) startHoleTexture = holeMaterial->GetTexture(TextureID);
    subscriptions_.Add(Events::BallSkinSelected, Bind<&SkinChanger::OnBallSkinSelected>(this));
    subscriptions_.Add(Events::HoleSkinSelected, Bind<&SkinChanger::OnHoleSkinSelected>(this));
}

// The lookup needs the settings that SkinManager publishes in its own Awake, so it waits until
// Start.
void SkinChanger::Start() {
    OnBallSkinSelected(SkinManager::GetBallCurrentSkin().index);
    OnHoleSkinSelected(SkinManager::GetHoleCurrentSkin().index);
}

void SkinChanger::OnDestroy() {
    if (host::Material* m = ballMaterialAlive_.Get()) m->SetTexture(TextureID, startBallTexture.Get());
    if (host::Material* m = holeMaterialAlive_.Get()) m->SetTexture(TextureID, startHoleTexture.Get());
}

void SkinChanger::OnBallSkinSelected(int index) {
    // An index outside the ball catalogue throws here, before the material is touched.
    host::Texture* texture = SkinManager::GetBallSkin(index).skinTexture;
    if (ballMaterial) ballMaterial->SetTexture(TextureID, texture);
}

void SkinChanger::OnHoleSkinSelected(int index) {
    host::Texture* texture = SkinManager::GetHoleSkin(index).skinTexture;
    if (holeMaterial) holeMaterial->SetTexture(TextureID, texture);
}

}  // namespace Quarro
