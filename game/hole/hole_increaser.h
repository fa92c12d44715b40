// The hole's growth power-up: every swallowed obstacle fills a meter that drains on its own; a full
// meter enlarges the hole for a while, pulses its material's saturation and switches on extra objects,
// while the meter shows the time left.
#pragma once

#include <vector>

#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "host/core/fields_fwd.h"
#include "host/core/game_object.h"
#include "host/render/material.h"
#include "host/render/shader_property.h"
#include "host/ui/image.h"

namespace Quarro {

class HoleIncreaser : public Tessel::Core::Base {
  public:
    static constexpr const char* PulseId = "c";
    static constexpr float GrowTime = 0.2f;
    static constexpr float PulseTime = 0.2f;
    static constexpr float ShrinkTime = 0.2f;
    static constexpr float FadeTime = 0.2f;

    std::vector<host::Handle<host::GameObject>> objectToEnable;   // authored
    std::vector<host::Handle<host::GameObject>> objectToDisable;  // authored
    float increaseCoefficient = 0.0f;  // authored, 0 to 1: share of a full meter per swallow
    float timeToLose = 0.0f;           // authored, ≥ 0: seconds for a full meter to drain
    float effectDuration = 0.0f;       // authored, ≥ 0
    float effectScale = 1.5f;
    host::Handle<host::Image> imageProgress;  // authored
    host::Material* holeMaterial = nullptr;   // authored
    float currentProgress = 0.0f;
    bool isIncreased = false;
    int ColorSaturationID = host::ShaderProperty::ToId("_ColorSaturation");

    HoleIncreaser();

    void OnObstacleHit();
    void OnGamePreReset();
    void RunEffect();

    // The designer's values brought into range: the share to 0..1, the times to at least 0.
    void ClampAuthoredValues();

    static void Describe(host::Fields<HoleIncreaser>& f);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void OnEffectEnd();
    void SetSaturation(float value);
    void SetObjectsActive(const std::vector<host::Handle<host::GameObject>>& objects, bool active);
    Tessel::Subscriptions<2> subscriptions_;
};

}  // namespace Quarro
