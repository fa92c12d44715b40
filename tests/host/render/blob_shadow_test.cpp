// Blob shadows: flat on the ground under their caster whatever it does, thrown away from the sun by
// its height, fading as it sinks below the ground and gone while the caster is not drawn.
#include "host/render/blob_shadow.h"

#include <gtest/gtest.h>

#include "host/core/engine.h"
#include "host/core/game_object.h"
#include "host/core/transform.h"
#include "host/render/directional_light.h"
#include "host/render/mesh_renderer.h"

namespace {

using host::Vec3;

// Builds a caster with the shadow as its child, so the shadow would inherit the caster's turn and
// scale if the component did not counter them.
class BlobShadowTest : public ::testing::Test {
  protected:
    BlobShadowTest() {
        // The scale is uneven so that an inherited scale would show in the shadow's size.
        caster.GetTransform().SetLocalScale({0.5f, 2.0f, 0.5f});
        casterRenderer = &caster.AddComponent<host::MeshRenderer>();
        host::GameObject& child = engine.CreateObject("Shadow");
        child.GetTransform().SetParent(&caster.GetTransform(), false);
        renderer = &child.AddComponent<host::MeshRenderer>();
        shadow = &child.AddComponent<host::BlobShadow>();
        shadow->radius = 0.6f;
        shadow->strength = 0.4f;
    }
    void Frame() { engine.Frame(1.0f / 60); }
    host::Transform& Shadow() { return shadow->GetTransform(); }

    // Declared first because the caster's initialiser already creates an object in it.
    host::Engine engine;
    host::GameObject& caster = engine.CreateObject("Caster");
    host::MeshRenderer* casterRenderer = nullptr;
    host::MeshRenderer* renderer = nullptr;
    host::BlobShadow* shadow = nullptr;
};

TEST_F(BlobShadowTest, LiesFlatOnTheGroundUnderATumblingCasterAtItsOwnSize) {
    caster.GetTransform().SetPosition({2.0f, 0.5f, 7.0f});
    caster.GetTransform().SetEulerAngles({30.0f, 70.0f, 10.0f});
    Frame();  // no sun: straight down
    EXPECT_NEAR(Shadow().Position().x, 2.0f, 1e-4f);
    // The ground is at y = 0, and the shadow floats above it by Lift, not at the caster's height
    // of 0.5.
    EXPECT_NEAR(Shadow().Position().y, host::BlobShadow::Lift, 1e-4f);
    EXPECT_NEAR(Shadow().Position().z, 7.0f, 1e-4f);
    const Vec3 up = Shadow().Rotation() * Vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "facing up";
    // The width is twice the radius, 2 × 0.6 = 1.2, although the caster is scaled by 0.5.
    EXPECT_NEAR(Shadow().LossyScale().x, 1.2f, 1e-3f);
    EXPECT_NEAR(renderer->GetColor().a, 0.4f, 1e-5f);
}

TEST_F(BlobShadowTest, ASunFromTheSideThrowsItAwayByTheCastersHeight) {
    host::GameObject& sun = engine.CreateObject("Sun");
    sun.AddComponent<host::DirectionalLight>();
    // The light falls one unit for each unit it travels along +x, so a caster 2 high throws its
    // shadow 2 to the side.
    sun.GetTransform().SetEulerAngles({45.0f, 90.0f, 0.0f});  // down and toward +x
    caster.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    Frame();
    EXPECT_NEAR(Shadow().Position().x, 2.0f, 1e-3f);  // 45 degrees: as far as it is high
    EXPECT_NEAR(Shadow().Position().z, 0.0f, 1e-3f);
}

TEST_F(BlobShadowTest, FadesAsTheCasterSinksAndIsGoneWhileItIsNotDrawn) {
    // Half of the fade depth leaves half of the strength: 0.4 × 0.5 = 0.2.
    caster.GetTransform().SetPosition({0.0f, -0.5f * host::BlobShadow::FadeDepth, 0.0f});
    Frame();
    EXPECT_NEAR(renderer->GetColor().a, 0.2f, 1e-5f) << "half way down the fade";
    caster.GetTransform().SetPosition({0.0f, -1.0f, 0.0f});
    Frame();
    EXPECT_EQ(renderer->GetColor().a, 0.0f);
    // Back above the ground, so a zero alpha can now come only from the disabled renderer.
    caster.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    casterRenderer->SetRendererEnabled(false);
    Frame();
    EXPECT_EQ(renderer->GetColor().a, 0.0f) << "the ball in pieces leaves no shadow of itself";
}

TEST_F(BlobShadowTest, MovedUnderAnotherCasterItFollowsThatCastersRenderer) {
    caster.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    // This frame runs under the first caster, so a renderer remembered from it would give the
    // wrong answer after the move.
    Frame();
    host::GameObject& other = engine.CreateObject("Other");
    other.GetTransform().SetPosition({3.0f, 0.5f, 0.0f});
    other.AddComponent<host::MeshRenderer>().SetRendererEnabled(false);
    Shadow().SetParent(&other.GetTransform(), false);
    Frame();
    EXPECT_EQ(renderer->GetColor().a, 0.0f) << "the new caster is not drawn";
    // Going back must bring the shadow back too, since the first caster is still drawn.
    Shadow().SetParent(&caster.GetTransform(), false);
    Frame();
    EXPECT_GT(renderer->GetColor().a, 0.0f);
}

}  // namespace
