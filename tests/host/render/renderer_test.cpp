/*
 * Runs a renderer against a backend that records instead of drawing, then compares the batches,
 * instances and statistics of the latest frame with the scene that was set up. The fixture's
 * engine starts with one camera, and most tests add mesh renderers through its helper before
 * calling engine.Frame. That call renders as well, so results can be read straight after it. Scene
 * changes have to come before the frame that is meant to show them, and each new frame replaces
 * the recorded results. Meshes and materials are matched by pointer, not by name.
 */
#include "host/render/renderer.h"

#include <gtest/gtest.h>

#include "alloc_counter.h"
#include "host/core/engine.h"
#include "host/render/camera.h"
#include "host/render/directional_light.h"
#include "host/render/material.h"
#include "host/render/mesh_renderer.h"
#include "host/render/meshes.h"
#include "host/render/null_render_backend.h"

namespace {

using host::GameObject;
using host::Material;
using host::MeshRenderer;

// The renderer is built from the engine and the backend, so it is declared after both and
// destroyed before them.
class RendererTest : public ::testing::Test {
  protected:
    // The body runs once all members are built, so the engine is ready although it is declared
    // further down. Without an active camera no mesh batches reach the backend, and most tests
    // would have nothing to check.
    RendererTest() { engine.CreateObject("Camera").AddComponent<host::Camera>(); }

    // The mesh name also serves as the object name, so many objects may share one. The material
    // may be null, which gives a renderer that is skipped. The returned reference is good only
    // while its object lives in the engine.
    MeshRenderer& AddRenderer(const char* mesh, Material* material, host::Vec3 position = host::Vec3(0.0f)) {
        GameObject& o = engine.CreateObject(mesh);
        o.GetTransform().SetPosition(position);
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(mesh);
        r.SetSharedMaterial(material);
        return r;
    }

    host::Engine engine;
    // Keep::LastFrame lets tests look into Batches(), Instances() and Overlay(); a default-built
    // backend leaves its batch and overlay lists empty.
    host::NullRenderBackend backend{host::NullRenderBackend::Keep::LastFrame};
    host::Renderer renderer{engine, backend};
    Material obstacle{"lit"};
    Material road{"road"};
};

TEST_F(RendererTest, DrawCallsStayFlatAsInstancesOfOneMeshAndMaterialGrow) {
    for (int i = 0; i < 20; ++i) AddRenderer("cube", &obstacle, {float(i), 0, 0});
    engine.Frame(1.0f / 60);
    // A copy, so the second frame cannot change the numbers it is compared with.
    const host::RenderStats twenty = renderer.LastFrame();
    EXPECT_EQ(twenty.instances, 20);

    // Starts at 20 because the first cubes are still in the scene, making 300 in all and not 320.
    for (int i = 20; i < 300; ++i) AddRenderer("cube", &obstacle, {float(i), 0, 0});
    engine.Frame(1.0f / 60);
    const host::RenderStats many = renderer.LastFrame();
    EXPECT_EQ(many.instances, 300);
    EXPECT_EQ(many.drawCalls, twenty.drawCalls);
    EXPECT_EQ(many.drawCalls, 1);
    EXPECT_EQ(many.triangles, 300 * host::Meshes::Get("cube")->TriangleCount());
}

TEST_F(RendererTest, OneBatchPerMaterialAndMeshPair) {
    for (int i = 0; i < 5; ++i) AddRenderer("cube", &obstacle);
    for (int i = 0; i < 3; ++i) AddRenderer("cylinder", &obstacle);
    AddRenderer("road", &road);
    AddRenderer("small_cube", &obstacle);  // the same mesh as "cube"
    engine.Frame(1.0f / 60);

    // Five cubes and the small_cube share a batch of 6, the cylinders make one of 3 and the road
    // one of 1: three batches, 10 instances. The loop picks its expectation by mesh, so batch
    // order does not matter here.
    ASSERT_EQ(backend.Batches().size(), 3u);
    int total = 0;
    for (const host::DrawBatch& b : backend.Batches()) {
        total += static_cast<int>(b.instanceCount);
        if (b.mesh == host::Meshes::Get("cube")) {
            EXPECT_EQ(b.instanceCount, 6u);
        } else if (b.mesh == host::Meshes::Get("cylinder")) {
            EXPECT_EQ(b.instanceCount, 3u);
        } else {
            EXPECT_EQ(b.mesh, host::Meshes::Get("road"));
            EXPECT_EQ(b.material, &road);
        }
    }
    EXPECT_EQ(total, 10);
    EXPECT_EQ(backend.Instances().size(), 10u);
}

TEST_F(RendererTest, InstancesCarryTheWorldMatrixAndTint) {
    MeshRenderer& r = AddRenderer("sphere", &obstacle, {1, 2, 3});
    r.GetTransform().SetLocalScale({2, 2, 2});
    r.SetColor({1, 0, 0, 1});
    engine.Frame(1.0f / 60);
    ASSERT_EQ(backend.Instances().size(), 1u);
    // The expected matrix is read back from the transform, so this checks that position and scale
    // both reach the instance, not how the matrix is computed.
    EXPECT_EQ(backend.Instances()[0].model, r.GetTransform().LocalToWorld());
    EXPECT_EQ(backend.Instances()[0].color, host::Color(1, 0, 0, 1));
}

TEST_F(RendererTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    MeshRenderer& a = AddRenderer("cube", &obstacle);
    MeshRenderer& b = AddRenderer("cube", &obstacle);
    MeshRenderer& c = AddRenderer("cube", &obstacle);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(renderer.LastFrame().instances, 3);

    // Two separate ways to hide a renderer: a through its own switch, b through its object. Only c
    // is left of the three.
    a.SetRendererEnabled(false);
    b.Object().SetActive(false);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(renderer.LastFrame().instances, 1);
    EXPECT_FALSE(a.Visible());
    EXPECT_TRUE(c.Visible());

    a.SetRendererEnabled(true);
    b.Object().SetActive(true);
    // The reference c must not be used after this, as its object goes away during the next frame.
    engine.Destroy(c.Object());
    engine.Frame(1.0f / 60);  // c is gone at the end of this frame
    engine.Frame(1.0f / 60);
    EXPECT_EQ(renderer.LastFrame().instances, 2);
}

TEST_F(RendererTest, MaterialsDrawTheirSubmeshAndMissingOnesAreSkipped) {
    AddRenderer("cube", nullptr);
    MeshRenderer& noMesh = AddRenderer("cube", &obstacle);
    // SetMesh also accepts a name, so the cast picks the overload that takes a mesh pointer.
    noMesh.SetMesh(static_cast<const host::Mesh*>(nullptr));
    engine.Frame(1.0f / 60);
    EXPECT_EQ(renderer.LastFrame().instances, 0);
    EXPECT_EQ(renderer.LastFrame().drawCalls, 0);
}

TEST_F(RendererTest, BatchesGoInRenderQueueOrderWithTheBackgroundFirst) {
    Material sky("gradient");
    Material glass("lit");
    glass.SetRenderQueue(Material::TransparentQueue);
    Material backdrop("gradient");
    backdrop.SetRenderQueue(Material::BackgroundQueue);
    // Added in a different order from the one expected below, so only the render queues can put
    // backdrop first and glass last.
    AddRenderer("cube", &glass);
    AddRenderer("cube", &obstacle);
    AddRenderer("quad", &backdrop);
    renderer.SetBackground(&sky);
    engine.Frame(1.0f / 60);

    ASSERT_EQ(backend.Batches().size(), 3u);
    EXPECT_EQ(backend.Batches()[0].material, &backdrop);
    EXPECT_EQ(backend.Batches()[1].material, &obstacle);
    EXPECT_EQ(backend.Batches()[2].material, &glass);
    EXPECT_EQ(backend.Frame().background, &sky);
    // Three batches plus one draw for the background, which is counted as a draw call but is not
    // in Batches().
    EXPECT_EQ(renderer.LastFrame().drawCalls, 4);
}

TEST_F(RendererTest, WithoutACameraNothingButTheBackgroundIsDrawn) {
    engine.Find("Camera")->SetActive(false);
    AddRenderer("cube", &obstacle);
    Material sky("gradient");
    renderer.SetBackground(&sky);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(backend.Batches().empty());
    EXPECT_EQ(renderer.LastFrame().drawCalls, 1);
}

TEST_F(RendererTest, RenderersCamerasAndLightsOfAnotherEngineAreLeftOut) {
    AddRenderer("cube", &obstacle);
    host::LightSettings fallback;
    fallback.color = host::Color(0.25f, 0.5f, 0.75f, 1.0f);
    // The fixture's engine has no light of its own, so this colour must show up in the frame; red
    // would mean the other engine's sun was taken.
    renderer.SetDefaultLight(fallback);
    {
        host::Engine other;
        auto& r = other.CreateObject("elsewhere").AddComponent<MeshRenderer>();
        r.SetMesh("cube");
        r.SetSharedMaterial(&obstacle);
        // The other engine's tagged camera and its sun would win if engines shared their lists.
        host::GameObject& eye = other.CreateObject("eye");
        eye.SetTag("MainCamera");
        eye.AddComponent<host::Camera>().SetClearColor(host::Color(1, 0, 0, 1));
        other.CreateObject("sun").AddComponent<host::DirectionalLight>().SetColor(host::Color(1, 0, 0, 1));
        // Renders directly, without stepping either engine, while the other engine and its objects
        // are still alive.
        renderer.Render();
        EXPECT_EQ(renderer.LastFrame().instances, 1);
        EXPECT_EQ(backend.Frame().clearColor,
                  engine.Find("Camera")->GetComponent<host::Camera>()->ClearColor());
        EXPECT_EQ(backend.Frame().light.color, fallback.color);
    }
}

class CountingOverlay : public host::OverlaySource {
  public:
    // Both quads use the same texture pointer, so they form a single run and cost one draw call.
    void CollectQuads(host::ScreenQuadList& out) override {
        out.AddRect({0, 0}, {10, 10}, host::Color(1.0f), texture);
        out.AddRect({10, 0}, {20, 10}, host::Color(1.0f), texture);
    }
    const host::Texture* texture = nullptr;
};

TEST_F(RendererTest, OverlayQuadsFollowTheSceneOneDrawPerTextureRun) {
    CountingOverlay overlay;
    renderer.AddOverlay(overlay);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(backend.Overlay().size(), 2u);
    // The scene has no meshes and no background, so the one draw call is the overlay's.
    EXPECT_EQ(renderer.LastFrame().drawCalls, 1);
    renderer.RemoveOverlay(overlay);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(backend.Overlay().empty());
}

// A headless game's backend counts what it is handed and keeps no copy of it.
TEST_F(RendererTest, ABackendKeepingCountsAloneCountsTheSameFrame) {
    host::NullRenderBackend counting;
    host::Renderer second(engine, counting);
    CountingOverlay overlay;
    renderer.AddOverlay(overlay);
    second.AddOverlay(overlay);
    for (int i = 0; i < 4; ++i) AddRenderer("cube", &obstacle);
    AddRenderer("road", &road);
    // Both renderers are attached to the same engine, so this single frame feeds both backends the
    // same scene.
    engine.Frame(1.0f / 60);

    const host::RenderStats kept = renderer.LastFrame(), counted = second.LastFrame();
    EXPECT_EQ(counted.drawCalls, kept.drawCalls);
    EXPECT_EQ(counted.batches, 2);
    EXPECT_EQ(counted.instances, 5);
    EXPECT_EQ(counted.triangles, kept.triangles);
    EXPECT_EQ(counted.overlayQuads, 2);
    EXPECT_TRUE(counting.Batches().empty());
    EXPECT_TRUE(counting.Overlay().empty());
}

TEST_F(RendererTest, SteadyFramesDoNotAllocate) {
    Material pin("lit");
    // Mesh changes by thirds and material by odd and even, which interleaves four mesh and
    // material pairs; grouping them must work without fresh memory too.
    for (int i = 0; i < 300; ++i)
        AddRenderer(i % 3 == 0 ? "cube" : "crystal", i % 2 ? &obstacle : &pin, {float(i), 0, 0});
    CountingOverlay overlay;
    renderer.AddOverlay(overlay);
    engine.Frame(1.0f / 60);  // buffers grow to their working size here
    engine.Frame(1.0f / 60);

    testing_support::AllocationScope scope;
    // Calls Render alone, so allocations made by the rest of an engine frame are not counted.
    for (int i = 0; i < 10; ++i) renderer.Render();
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(renderer.LastFrame().instances, 300);
}

}  // namespace
