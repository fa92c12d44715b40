// The worn skins' textures on the shared ball and hole materials: from the first update, at each
// selection, and the starting textures back when the changer goes away.
#include <gtest/gtest.h>

#include "game/skins/skin_changer.h"
#include "host/render/material.h"
#include "skins_fixture.h"

namespace gametest {
namespace {

using Quarro::SkinChanger;
using Quarro::SkinManager;

// Checks which texture the ball and hole materials carry while a changer lives and after it is
// destroyed. The fixture gives both materials a starting texture and creates the manager before a
// test creates the changer, which needs both. Skin choices then reach the materials through the
// stored value at the first update and through selection events after it.
class SkinChangerTest : public SkinsTest {
  protected:
    void SetUp() override {
        SkinsTest::SetUp();
        ball.SetTexture("_MainTex", &ballStart);
        hole.SetTexture("_MainTex", &holeStart);
        CreateManager();
    }
    SkinChanger& CreateChanger() {
        // The materials are set in the callback because the starting texture is already recorded
        // when this returns, before any frame has run.
        return Spawn<SkinChanger>("SkinChanger", [this](SkinChanger& c) {
            c.ballMaterial = &ball;
            c.holeMaterial = &hole;
        });
    }
    host::Texture* BallTexture() { return ball.GetTexture("_MainTex"); }
    host::Texture* HoleTexture() { return hole.GetTexture("_MainTex"); }

    host::Material ball{"lit"};
    host::Material hole{"hole_rim"};
    host::Texture ballStart{1, 1};
    host::Texture holeStart{1, 1};
};

TEST_F(SkinChangerTest, TheWornSkinsShowFromTheFirstUpdateAndEachSelectionChangesItsMaterialOnly) {
    SkinManager::UnlockSkin(5);
    SkinManager::UnlockSkin(6);
    // Written straight to the store, so no selection event is raised and the first update has to
    // read the worn skin itself.
    store->SetInt("Ball", 5);
    auto& changer = CreateChanger();
    EXPECT_EQ(changer.startBallTexture.Get(), &ballStart);
    EXPECT_EQ(BallTexture(), &ballStart) << "nothing changes before the first update";
    Frames(1);
    EXPECT_EQ(BallTexture(), TextureOf(5));
    EXPECT_EQ(HoleTexture(), TextureOf(1));

    SkinManager::SelectSkin(6);
    EXPECT_EQ(HoleTexture(), TextureOf(6));
    EXPECT_EQ(BallTexture(), TextureOf(5));
    SkinManager::SelectSkin(0);
    EXPECT_EQ(BallTexture(), TextureOf(0));
    EXPECT_EQ(HoleTexture(), TextureOf(6));

    // Clearing the texture makes the repeated selection visible; a changer that skipped an
    // unchanged index would leave it null.
    ball.SetTexture("_MainTex", nullptr);
    SkinManager::SelectSkin(0);  // the worn one again: set again
    EXPECT_EQ(BallTexture(), TextureOf(0));

    engine->Destroy(changer.Object());
    Frames(1);
    EXPECT_EQ(BallTexture(), &ballStart);
    EXPECT_EQ(HoleTexture(), &holeStart);
    // Skin 6 is still the worn hole skin, so a changer still listening would bring its texture
    // back.
    SkinManager::SelectSkin(6);
    EXPECT_EQ(HoleTexture(), &holeStart) << "no longer listening";
}

TEST_F(SkinChangerTest, DestroyedBeforeItsFirstUpdateItLeavesTheStartingTextures) {
    auto& changer = CreateChanger();
    engine->Destroy(changer.Object());
    Frames(1);
    EXPECT_EQ(BallTexture(), &ballStart);
    EXPECT_EQ(HoleTexture(), &holeStart);
}

TEST_F(SkinChangerTest, ASelectionOfNoSkinOfItsKindFailsAndKeepsTheTexture) {
    CreateChanger();
    Frames(1);
    // The event is called directly because SelectSkin would send index 4 to the hole event. The
    // exception passes through the event to its caller.
    EXPECT_THROW(Tessel::Events::BallSkinSelected.Call(4), std::out_of_range);  // a hole skin's index
    EXPECT_EQ(BallTexture(), TextureOf(0));
}

}  // namespace
}  // namespace gametest
