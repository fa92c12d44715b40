/*
 * Picks a colour theme from the level index and paints it onto the road, sky, clouds and fog.
 * WorldThemes holds the table and the choice, ThemeColors one row of it, and WorldTheme applies
 * the chosen row after each reset. A target that is not set is skipped and the others are still
 * coloured.
 */
#include "game/ball/world_theme.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/levels_manager.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

void ThemeColors::Describe(host::Fields<ThemeColors>& f) {
    f.Optional("name", &ThemeColors::name)
        .Add("road", &ThemeColors::road)
        .Add("band", &ThemeColors::band)
        .Add("lines", &ThemeColors::lines)
        .Add("kerb", &ThemeColors::kerb)
        .Add("skyTop", &ThemeColors::skyTop)
        .Add("skyBottom", &ThemeColors::skyBottom)
        .Add("haze", &ThemeColors::haze)
        .Add("clouds", &ThemeColors::clouds);
}

// Levels are grouped in runs and the themes repeat once used up. With 5 levels per theme and 3
// themes, index 12 gives 12 / 5 = 2, the third theme, and index 17 gives 3 % 3 = 0, the first
// again.
std::size_t WorldThemes::ThemeFor(int levelIndex) const {
    if (themes.empty()) return 0;
    // The fallback to 1 prevents a division by zero when the table was not checked by the loader.
    const int per = levelsPerTheme > 0 ? levelsPerTheme : 1;
    // A negative index counts as 0; cast to an unsigned type, a negative quotient would turn into
    // a huge number.
    const int index = levelIndex > 0 ? levelIndex : 0;
    return static_cast<std::size_t>(index / per) % themes.size();
}

void WorldThemes::Describe(host::Fields<WorldThemes>& f) {
    f.Add("levelsPerTheme", &WorldThemes::levelsPerTheme)
        .Add("themes", &WorldThemes::themes)
        .Check([](WorldThemes& t, host::LoadContext& ctx) {
            // Both conditions are tested separately, so one load can report both faults, each
            // under its own field.
            if (t.levelsPerTheme < 1) {
                host::FieldScope field(ctx, "levelsPerTheme");
                ctx.Fail("must be at least 1");
            }
            if (t.themes.empty()) {
                host::FieldScope field(ctx, "themes");
                ctx.Fail("needs at least one theme");
            }
        });
}

void WorldTheme::Awake() {
    // After the pre-reset has read the level counter, before the first frame of the level is drawn.
    subscriptions_.Add(Events::GamePostReset, Bind<&WorldTheme::OnGamePostReset>(this));
}

void WorldTheme::OnGamePostReset() {
    // ThemeFor returns 0 for an empty table too, so emptiness has to be ruled out before its
    // result is used as an index.
    if (!themes || themes->themes.empty()) return;
    Apply(themes->themes[themes->ThemeFor(LevelsManager::GetCurrentLevelIndex())]);
}

void WorldTheme::Apply(const ThemeColors& colors) {
    if (road) {
        road->SetColor("_Color", colors.road);
        road->SetColor("_BandColor", colors.band);
        road->SetColor("_LineColor", colors.lines);
        road->SetColor("_KerbColor", colors.kerb);
    }
    if (sky) {
        sky->SetColor("_TopColor", colors.skyTop);
        sky->SetColor("_BottomColor", colors.skyBottom);
    }
    if (clouds) clouds->SetColor("_Color", colors.clouds);
    if (host::DirectionalLight* sun = light.Get()) {
        // SetFog takes colour and distances together, so the current distances are read and passed
        // back; a theme changes the haze colour alone.
        const host::LightSettings now = sun->Settings();
        sun->SetFog(colors.haze, now.fogStart, now.fogEnd);
    }
}

void WorldTheme::Describe(host::Fields<WorldTheme>& f) {
    f.Add("themes", &WorldTheme::themes)
        .Add("road", &WorldTheme::road)
        .Add("sky", &WorldTheme::sky)
        .Optional("clouds", &WorldTheme::clouds)
        .Optional("light", &WorldTheme::light);
}

}  // namespace Quarro
