// Puts the worn skins' textures on the shared ball and hole materials, from the first update on and at
// every selection, and gives both materials back their starting textures when it goes away.
#pragma once

#include "framework/events/subscriptions.h"
#include "host/core/component.h"
#include "host/core/fields_fwd.h"
#include "host/core/handle.h"
#include "host/render/material.h"
#include "host/render/shader_property.h"
#include "host/render/texture.h"

namespace Quarro {

class SkinChanger : public host::Component {
  public:
    host::Material* ballMaterial = nullptr;  // authored
    host::Material* holeMaterial = nullptr;  // authored
    host::Handle<host::Texture> startBallTexture;
    host::Handle<host::Texture> startHoleTexture;
    int TextureID = host::ShaderProperty::ToId("_MainTex");

    void OnBallSkinSelected(int index);
    void OnHoleSkinSelected(int index);

    static void Describe(host::Fields<SkinChanger>& f);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // The materials live in the resources' cache, which may be emptied before the scene goes away.
    host::Handle<host::Material> ballMaterialAlive_;
    host::Handle<host::Material> holeMaterialAlive_;
    Tessel::Subscriptions<2> subscriptions_;
};

}  // namespace Quarro
