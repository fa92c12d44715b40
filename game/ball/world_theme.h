// The level's colours: the road, its kerbs, the sky, the haze and the clouds change together every few
// levels, by an authored list of themes (settings/themes.json) taken in turn.
#pragma once

#include <string>
#include <vector>

#include "framework/events/subscriptions.h"
#include "host/core/component.h"
#include "host/core/fields.h"
#include "host/core/math.h"
#include "host/core/registry.h"
#include "host/render/directional_light.h"
#include "host/render/material.h"

namespace Quarro {

struct ThemeColors {
    std::string name;  // for the designer
    host::Color road{1.0f};
    host::Color band{1.0f};   // every other band across the road
    host::Color lines{1.0f};  // lane marks and the light kerb stripes
    host::Color kerb{1.0f};
    host::Color skyTop{1.0f};
    host::Color skyBottom{1.0f};
    host::Color haze{1.0f};  // what the far road fades into: the sky where it meets the road
    host::Color clouds{1.0f};

    static void Describe(host::Fields<ThemeColors>& f);
};

class WorldThemes : public host::DataAsset {
  public:
    int levelsPerTheme = 5;
    std::vector<ThemeColors> themes;

    // The theme of the level with this index (0 for the first level): the list in turn, one theme for
    // every `levelsPerTheme` levels.
    std::size_t ThemeFor(int levelIndex) const;

    // Rejects an empty list and fewer than one level per theme.
    static void Describe(host::Fields<WorldThemes>& f);
};

class WorldTheme : public host::Component {
  public:
    const WorldThemes* themes = nullptr;         // authored
    host::Material* road = nullptr;              // authored
    host::Material* sky = nullptr;               // authored
    host::Material* clouds = nullptr;            // authored, optional
    host::Handle<host::DirectionalLight> light;  // authored, optional: its haze colour

    void Apply(const ThemeColors& colors);
    void OnGamePostReset();

    static void Describe(host::Fields<WorldTheme>& f);

  protected:
    void Awake() override;

  private:
    Tessel::Subscriptions<1> subscriptions_;
};

}  // namespace Quarro
