// The scene's sun: light travels along the object's forward axis.
//
// Authored: {"type": "DirectionalLight", "color": [1, 1, 1, 1], "intensity": 1,
//            "ambientColor": [0.45, 0.45, 0.5, 1], "fogColor": [0.8, 0.85, 1, 1], "fogStart": 40,
//            "fogEnd": 70}   (all optional; the scene's distance haze travels with its sun)
#pragma once

#include "host/core/component.h"
#include "host/core/engine_registry.h"
#include "host/core/fields_fwd.h"
#include "host/render/render_frame.h"

namespace host {

class Engine;

class DirectionalLight : public Component {
  public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    Color AmbientColor() const { return ambient_; }
    void SetAmbientColor(Color color) { ambient_ = color; }

    // Distance haze: from `start` to `end` units from the camera surfaces blend into `color`.
    void SetFog(Color color, float start, float end) {
        fogColor_ = color;
        fogStart_ = start;
        fogEnd_ = end;
    }

    LightSettings Settings() const;

    // The first running light of `engine`; null when there is none.
    static DirectionalLight* Main(Engine& engine);

    static void Describe(Fields<DirectionalLight>& fields);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Color color_{1.0f};
    float intensity_ = 1.0f;
    Color ambient_{0.45f, 0.45f, 0.5f, 1.0f};
    Color fogColor_{1.0f};
    float fogStart_ = 0.0f;
    float fogEnd_ = 0.0f;
    RegistryEntry<DirectionalLight> entry_;  // leaves on destruction too
};

}  // namespace host
