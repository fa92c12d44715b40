// The level's colour theme: one authored theme for every five levels, in turn, put on the road, the sky,
// the clouds and the haze at each reset for the level that reset loads; and the sky's clouds, which move
// with the ball's travel and stand still while it does.
#include <gtest/gtest.h>

#include "game/ball/gradient_background.h"
#include "game/ball/player.h"
#include "game/ball/world_theme.h"
#include "game/session_fixture.h"
#include "host/input/keyboard.h"
#include "host/render/directional_light.h"
#include "host/render/material.h"

namespace balltest {
namespace {

TEST(WorldThemes, EveryFiveLevelsTakeTheNextThemeInTurn) {
    Quarro::WorldThemes t;
    t.levelsPerTheme = 5;
    t.themes.resize(4);
    const struct {
        int level;
        std::size_t theme;
    } cases[] = {{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {19, 3}, {20, 0}, {9998, 3}, {-3, 0}};
    for (const auto& c : cases) EXPECT_EQ(t.ThemeFor(c.level), c.theme) << "level index " << c.level;
}

class WorldThemeOnScene : public quarro_test::SessionTest {
  protected:
    void ResetOnLevel(int storedCounter) {
        session_->Store().SetInt("level", storedCounter);
        host::Keyboard::Press(host::Key::R);
        host::Keyboard::Release(host::Key::R);
        Frames(1);
    }
    const Quarro::ThemeColors& Theme(std::size_t k) {
        return Engine().FindComponent<Quarro::WorldTheme>()->themes->themes.at(k);
    }
};

TEST_F(WorldThemeOnScene, EachResetPaintsTheWorldInTheThemeOfTheLevelItLoads) {
    Start();
    Frames(2);
    for (const auto& [stored, theme] : {std::pair{5, 1u}, std::pair{10004, 1u}, std::pair{0, 0u}}) {
        SCOPED_TRACE(stored);
        ResetOnLevel(stored);
        const Quarro::ThemeColors& want = Theme(theme);
        EXPECT_EQ(host::Materials::Load("materials/road.json").GetColor("_Color"), want.road);
        EXPECT_EQ(host::Materials::Load("materials/road.json").GetColor("_KerbColor"), want.kerb);
        EXPECT_EQ(host::Materials::Load("materials/background.json").GetColor("_TopColor"), want.skyTop);
        EXPECT_EQ(host::Materials::Load("materials/cloud.json").GetColor("_Color"), want.clouds);
        EXPECT_EQ(Engine().FindComponent<host::DirectionalLight>()->Settings().fogColor, want.haze);
    }
    EXPECT_NE(Theme(0).road, Theme(1).road) << "the themes differ";
}

TEST_F(WorldThemeOnScene, CloudsMoveOnlyAsTheBallTravelsAndComeRoundAgain) {
    Start();
    auto* sky = Engine().FindComponent<Quarro::GradientBackground>();
    ASSERT_NE(sky, nullptr);
    ASSERT_FALSE(sky->clouds.empty());
    host::GameObject* cloud = sky->clouds.front().Get();
    ASSERT_NE(cloud, nullptr);
    Frames(2);
    const host::Vec3 still = cloud->GetTransform().LocalPosition();
    Frames(30);
    EXPECT_EQ(cloud->GetTransform().LocalPosition(), still) << "a still ball, a still sky";

    Quarro::Player::GetInstance()->SetPositionZ(10.0f);
    Frames(1);
    EXPECT_NEAR(cloud->GetTransform().LocalPosition().x, still.x - sky->cloudDrift * 10.0f, 1e-4f);
    EXPECT_EQ(cloud->GetTransform().LocalPosition().y, still.y);

    // Far along, every cloud is still somewhere it can come back from, never lost off one side.
    for (const float z : {500.0f, 5000.0f, 123456.0f}) {
        const float x = sky->CloudX(still.x, z);
        EXPECT_GE(x, -0.9f) << z;
        EXPECT_LT(x, 0.9f) << z;
    }
    EXPECT_NEAR(sky->CloudX(still.x, 1.8f / sky->cloudDrift), still.x, 1e-3f) << "one whole round";
}

}  // namespace
}  // namespace balltest
