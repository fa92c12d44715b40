// Real frames through the GL backend, checked pixel by pixel in the screenshots they produce.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "alloc_counter.h"
#include "gl_context_fixture.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/motion.h"
#include "host/core/resources.h"
#include "host/core/screen.h"
#include "host/render/camera.h"
#include "host/render/directional_light.h"
#include "host/render/gl_program.h"
#include "host/render/gl_render_backend.h"
#include "host/render/material.h"
#include "host/render/mesh_renderer.h"
#include "host/render/renderer.h"
#include "host/render/screenshot.h"

namespace {

using host::Color;
using host::Material;
using host::Vec3;

// Gives each test a new engine, backend, renderer and camera on one window shared by the whole
// suite. A test adds objects, calls Shoot to run a frame and get its picture, then looks up pixels
// with At or GetPixel. Since the clear colour is blue, a blue pixel means that nothing was drawn
// there.
class RenderWindowTest : public ::testing::Test {
  protected:
    // Only records the outcome of opening the window. SetUp asserts on it, so each test fails with
    // the stored message when there is no context.
    static void SetUpTestSuite() {
        std::string error;
        opened_ = window_.Open(error);
        openError_ = error;
    }
    static void TearDownTestSuite() { window_.Close(); }

    void SetUp() override {
        ASSERT_TRUE(opened_) << openError_;
        host::Log::Clear();
        // The screen must be as large as the window, or projected points would not match the
        // pixels of the picture.
        host::Screen::SetSize(GlWindow::Width, GlWindow::Height);
        backend_ = std::make_unique<host::GlRenderBackend>();
        renderer_ = std::make_unique<host::Renderer>(engine_, *backend_);
        camera_ = &engine_.CreateObject("Camera").AddComponent<host::Camera>();
        camera_->SetClearColor(Color(0, 0, 1, 1));
        camera_->GetTransform().SetPosition({0, 4, -10});
        camera_->GetTransform().SetEulerAngles({20, 0, 0});
    }
    void TearDown() override {
        // The renderer refers to the backend, so it goes first. Both go while the window's context
        // is still open, since freeing GL objects needs it.
        renderer_.reset();
        backend_.reset();
    }

    // The object takes the mesh's name. Only the material's address is handed over, so the caller
    // keeps the material alive while frames are drawn and can change it between them.
    host::MeshRenderer& Add(const char* mesh, Material& material, Vec3 position, Vec3 scale = Vec3(1.0f)) {
        auto& o = engine_.CreateObject(mesh);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetLocalScale(scale);
        auto& r = o.AddComponent<host::MeshRenderer>();
        r.SetMesh(mesh);
        r.SetSharedMaterial(&material);
        return r;
    }

    // Renders one frame and returns the screenshot as written to and read back from a PNG file.
    std::unique_ptr<host::Texture> Shoot() {
        // Running the engine's frame also draws it, so the renderer is not called here.
        engine_.Frame(1.0f / 60.0f);
        return Read();
    }
    // The window's picture as it stands, then presented.
    std::unique_ptr<host::Texture> Read() {
        // The process id keeps test processes running side by side from overwriting each other's
        // file.
        const auto file =
            std::filesystem::temp_directory_path() / ("quarro_render_" + std::to_string(::getpid()) + ".png");
        std::string error;
        // The picture has to be read before the swap, because the back buffer's contents are
        // undefined afterwards.
        EXPECT_TRUE(host::SaveScreenshot(file, GlWindow::Width, GlWindow::Height, &error)) << error;
        window_.Swap();
        auto picture = host::LoadPng(file, &error);
        // QUARRO_RENDER_TEST_SHOTS=<folder> keeps the pictures for a look.
        if (const char* keep = std::getenv("QUARRO_RENDER_TEST_SHOTS")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            // The counter starts again with each test, so names run from _1 for each test name,
            // and a repeated run replaces the earlier pictures.
            std::filesystem::copy_file(file,
                                       std::filesystem::path(keep) / (std::string(info->name()) + "_" +
                                                                      std::to_string(++shots_) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        std::filesystem::remove(file);
        EXPECT_NE(picture, nullptr) << error;
        if (picture) {
            EXPECT_EQ(picture->Width(), GlWindow::Width);
            EXPECT_EQ(picture->Height(), GlWindow::Height);
        }
        return picture;
    }

    // Looks up the pixel where the camera now sees a world point, so the camera must not have
    // moved since the picture was taken. Both the projection and the picture count rows from the
    // top, and the fractions are cut off.
    Color At(const host::Texture& picture, Vec3 world) const {
        const Vec3 p = camera_->WorldToScreenPoint(world);
        return picture.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    static inline GlWindow window_;
    static inline bool opened_ = false;
    static inline std::string openError_;

    // Declared before the renderer, which holds a reference to it, and so destroyed after it.
    host::Engine engine_;
    std::unique_ptr<host::GlRenderBackend> backend_;
    std::unique_ptr<host::Renderer> renderer_;
    host::Camera* camera_ = nullptr;
    int shots_ = 0;
};

// An unlit material of one colour.
struct UnlitMaterial : Material {
    explicit UnlitMaterial(Color color) : Material("unlit") { SetColor("_Color", color); }
};

// Compares red, green and blue and ignores alpha. Each channel must differ by less than the
// tolerance; 0.06 is about 15 steps of 255.
bool Near(Color a, Color b, float tolerance = 0.06f) {
    return glm::all(glm::lessThan(glm::abs(Vec3(a) - Vec3(b)), Vec3(tolerance)));
}

TEST_F(RenderWindowTest, MeshesShowWhereTheCameraProjectsThemLeftHanded) {
    UnlitMaterial red(Color(1, 0, 0, 1));
    Material green("lit");
    green.SetColor("_Color", Color(0, 1, 0, 1));
    Add("cube", red, {-2, 0, 0});
    Add("sphere", green, {2, 0, 0}, Vec3(1.5f));
    const auto picture = Shoot();
    ASSERT_NE(picture, nullptr);

    EXPECT_TRUE(Near(picture->GetPixel(2, 2), Color(0, 0, 1, 1))) << "clear colour in the corner";
    EXPECT_TRUE(Near(At(*picture, {-2, 0, 0}), Color(1, 0, 0, 1)));
    const Color sphere = At(*picture, {2, 0, 0});
    // Lighting changes the brightness of the green, so only a lower bound is checked, together
    // with the near absence of red.
    EXPECT_GT(sphere.g, 0.3f);
    EXPECT_LT(sphere.r, 0.05f);
    // +x is to the right on screen.
    EXPECT_LT(camera_->WorldToScreenPoint({-2, 0, 0}).x, GlWindow::Width / 2.0f);
    // The camera looks toward +z, so +x lies to the right only in a left-handed view.
    EXPECT_GT(camera_->WorldToScreenPoint({2, 0, 0}).x, GlWindow::Width / 2.0f);
    // Two different meshes with two materials cannot share a draw.
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 2);
}

TEST_F(RenderWindowTest, TheRoadOpensOverThePitAndShowsWhatFellIn) {
    camera_->GetTransform().SetPosition({0, 9, -4});
    camera_->GetTransform().SetEulerAngles({60, 0, 0});
    Material road("road");
    road.SetColor("_Color", Color(0.8f, 0.8f, 0.8f, 1));
    // The hole is centred at x = 0, z = 2, in the middle of the road piece added below.
    road.SetVector("_HolePosition", host::Vec4(0, 0, 2, 0));
    road.SetFloat("_HoleRadius", 1.5f);
    UnlitMaterial pit(Color(1.0f));
    UnlitMaterial fallen(Color(1, 1, 0, 1));
    Add("road", road, {0, 0, 2}, {6, 1, 20});
    Add("pit", pit, {0, 0, 2}, {3, 3, 3});
    // Lies 0.6 from the hole's centre, inside the radius of 1.5. Its top is at -1 + 0.25 = -0.75,
    // the height sampled below.
    Add("cube", fallen, {0.6f, -1.0f, 2.0f}, Vec3(0.5f));  // below the opening
    // Lies about 4.7 from the hole's centre but still under the road, which reaches to x = 3.
    Add("cube", fallen, {2.5f, -1.0f, 6.0f}, Vec3(0.5f));  // below solid road
    const auto picture = Shoot();
    ASSERT_NE(picture, nullptr);

    const Color solid = At(*picture, {-2, 0, 6});
    EXPECT_GT(solid.r, 0.4f) << "lit road surface";
    // This point is inside the opening on the side away from the cube, so it shows the pit alone.
    const Color throughTheOpening = At(*picture, {-0.8f, 0.0f, 2.0f});
    EXPECT_LT(throughTheOpening.r, 0.3f) << "the pit reads dark through the opening";
    EXPECT_TRUE(Near(At(*picture, {0.6f, -0.75f, 2.0f}), Color(1, 1, 0, 1)))
        << "an obstacle inside the pit shows";
    EXPECT_FALSE(Near(At(*picture, {2.5f, -0.75f, 6.0f}), Color(1, 1, 0, 1)))
        << "the road hides what is under it";

    // The objects point to this same material, so nothing has to be added again.
    road.SetFloat("_HoleRadius", 0.0f);  // shared state: closing the hole shows on the next frame
    const auto closed = Shoot();
    EXPECT_FALSE(Near(At(*closed, {0.6f, -0.75f, 2.0f}), Color(1, 1, 0, 1)));
}

TEST_F(RenderWindowTest, TheFinishLineIsCutByTheHoleAndFarSurfacesFadeIntoTheHaze) {
    camera_->GetTransform().SetPosition({0, 9, -4});
    camera_->GetTransform().SetEulerAngles({60, 0, 0});
    host::GameObject& sun = engine_.CreateObject("Sun");
    auto& light = sun.AddComponent<host::DirectionalLight>();
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    Material finish("finish");
    finish.SetVector("_HolePosition", host::Vec4(1.5f, 0, 2, 0));
    finish.SetFloat("_HoleRadius", 1.0f);
    Add("finish_line", finish, {0, 0, 2}, {10, 1, 2});
    const auto open = Shoot();
    ASSERT_NE(open, nullptr);
    // Blue is the clear colour: with no road below the strip, the cut shows the background.
    EXPECT_TRUE(Near(At(*open, {1.5f, 0.01f, 2.0f}), Color(0, 0, 1, 1))) << "cut where the hole is";
    EXPECT_FALSE(Near(At(*open, {-3.0f, 0.01f, 2.0f}), Color(0, 0, 1, 1))) << "drawn beside it";

    // The same strip far beyond the haze's end takes the haze's colour.
    light.SetFog(Color(1, 0, 1, 1), 1.0f, 2.0f);
    // The sampled point is about 11 units from the camera, well past the haze's end at 2.
    const auto hazy = Shoot();
    EXPECT_TRUE(Near(At(*hazy, {-3.0f, 0.01f, 2.0f}), Color(1, 0, 1, 1)));
}

TEST_F(RenderWindowTest, BackFacesAreCulled) {
    camera_->GetTransform().SetPosition({0, 0, -3});
    camera_->GetTransform().SetEulerAngles({0, 0, 0});
    UnlitMaterial white(Color(1.0f));
    auto& quad = Add("quad", white, {0, 0, 0}, Vec3(2.0f));
    const auto front = Shoot();
    EXPECT_TRUE(Near(At(*front, {0, 0, 0}), Color(1.0f)));
    // Half a turn about the vertical axis leaves the quad in the same place but facing away, so
    // blue there means it was culled.
    quad.GetTransform().SetEulerAngles({0, 180, 0});
    const auto back = Shoot();
    EXPECT_TRUE(Near(At(*back, {0, 0, 0}), Color(0, 0, 1, 1)));
}

TEST_F(RenderWindowTest, TexturesKeepTheirTopRowAtTheTop) {
    camera_->GetTransform().SetPosition({0, 0, -3});
    camera_->GetTransform().SetEulerAngles({0, 0, 0});
    host::Texture skin(1, 2);
    skin.SetPixel(0, 0, Color(1, 0, 0, 1));  // top row
    skin.SetPixel(0, 1, Color(0, 1, 0, 1));
    // With repeat and linear filtering, the opposite row would bleed in near the edges, where the
    // samples at 0.8 and -0.8 are taken.
    skin.SetWrap(host::TextureWrap::Clamp);
    Material m("unlit");
    m.SetTexture("_MainTex", &skin);
    Add("quad", m, {0, 0, 0}, Vec3(2.0f));
    const auto picture = Shoot();
    EXPECT_TRUE(Near(At(*picture, {0, 0.8f, 0}), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(At(*picture, {0, -0.8f, 0}), Color(0, 1, 0, 1)));

    // Changed pixels are uploaded again.
    skin.SetPixel(0, 0, Color(0, 0, 0, 1));
    // The material still holds the same texture, so a changed pixel can show only if the upload is
    // repeated.
    const auto changed = Shoot();
    EXPECT_TRUE(Near(At(*changed, {0, 0.8f, 0}), Color(0, 0, 0, 1)));
}

TEST_F(RenderWindowTest, GradientBackgroundAndOverlayFrameTheScene) {
    Material sky("gradient");
    sky.SetColor("_TopColor", Color(1, 0, 0, 1));
    sky.SetColor("_BottomColor", Color(0, 1, 0, 1));
    renderer_->SetBackground(&sky);
    struct Box : host::OverlaySource {
        void CollectQuads(host::ScreenQuadList& out) override {
            out.AddRect({10, 200}, {60, 250}, Color(1, 1, 1, 1));
        }
    } box;
    renderer_->AddOverlay(box);
    const auto picture = Shoot();
    // Row 1 is near the top of the picture and row Height - 2 near the bottom, which fixes the
    // direction of the gradient.
    EXPECT_TRUE(Near(picture->GetPixel(GlWindow::Width / 2, 1), Color(1, 0, 0, 1), 0.08f));
    EXPECT_TRUE(Near(picture->GetPixel(GlWindow::Width / 2, GlWindow::Height - 2), Color(0, 1, 0, 1), 0.08f));
    // The pixel lies inside the overlay's rectangle of 10 to 60 by 200 to 250, so the overlay is
    // placed in pixels from the top left.
    EXPECT_TRUE(Near(picture->GetPixel(30, 220), Color(1.0f)));
    // The box is local to this test and was handed over by reference, so it is taken out before it
    // goes out of scope.
    renderer_->RemoveOverlay(box);
}

TEST_F(RenderWindowTest, DrawCallsStayFlatAndSteadyFramesDoNotAllocate) {
    UnlitMaterial obstacle(Color(1, 0.5f, 0, 1));
    Material other("lit");
    // Two meshes and two materials occur in all four pairings, which gives the four draws expected
    // below however many objects there are.
    for (int i = 0; i < 20; ++i)
        Add(i % 2 ? "cube" : "crystal", i % 3 ? obstacle : other, {float(i % 5), 0, float(i / 5)});
    Shoot();
    const int few = renderer_->LastFrame().drawCalls;
    for (int i = 20; i < 300; ++i)
        Add(i % 2 ? "cube" : "crystal", i % 3 ? obstacle : other, {float(i % 5), 0, float(i / 5)});
    // Only the counters matter from here on, so no picture is taken.
    engine_.Frame(1.0f / 60.0f);
    EXPECT_EQ(renderer_->LastFrame().instances, 300);
    EXPECT_EQ(renderer_->LastFrame().drawCalls, few);
    EXPECT_EQ(few, 4);

    // One more frame at full size runs before counting, so that buffers growing for 300 objects
    // are not held against the steady state.
    engine_.Frame(1.0f / 60.0f);
    testing_support::AllocationScope scope;
    // Calls the renderer directly, which leaves the engine's own frame work out of the count.
    for (int i = 0; i < 5; ++i) renderer_->Render();
    EXPECT_EQ(scope.Count(), 0u);
}

// Pictures drawn straight to the window, with keeping off, serve as the reference. Each one is
// compared exactly, pixel for pixel, with what the kept scene gives in the same state, because a
// small tolerance would hide seams at the edges of redrawn rectangles.
TEST_F(RenderWindowTest, AStillSceneIsKeptAndItsPictureMatchesARedraw) {
    host::Texture skin(2, 2, Color(1, 1, 0, 1));
    UnlitMaterial skinned(Color(1.0f));
    skinned.SetTexture("_MainTex", &skin);
    Material lit("lit");
    lit.SetColor("_Color", Color(0, 1, 0, 1));
    host::MeshRenderer& cube = Add("cube", skinned, {-2, 0, 0});
    Add("sphere", lit, {2, 0, 0}, Vec3(1.5f));
    // Half transparent on purpose: blending it again over its own old pixels would change the
    // colour and break the exact comparison.
    struct MovingBox : host::OverlaySource {
        float x = 10;
        void CollectQuads(host::ScreenQuadList& out) override {
            out.AddRect({x, 20}, {x + 40, 60}, Color(1, 1, 1, 0.5f));
        }
    } box;
    renderer_->AddOverlay(box);

    backend_->SetKeepScene(false);
    const auto direct = Shoot();
    backend_->SetKeepScene(true);
    // Switching keeping on leaves no picture to reuse, so this frame has to draw the scene.
    const auto drawn = Shoot();
    EXPECT_TRUE(renderer_->LastFrame().sceneDrawn);
    EXPECT_EQ(engine_.Context().motion.framesPerSecond, host::Motion::EveryFrame) << "the world moved";
    const auto kept = Shoot();
    EXPECT_FALSE(renderer_->LastFrame().sceneDrawn) << "nothing in the scene changed";
    EXPECT_EQ(engine_.Context().motion.framesPerSecond, 0) << "nor asks for frames";
    // The cube, the sphere and the overlay make three; the count covers the kept picture's draws
    // although this frame did not repeat them.
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 3) << "the kept picture's scene draws and the overlay";
    ASSERT_TRUE(direct && drawn && kept);
    EXPECT_TRUE(std::ranges::equal(direct->Pixels(), drawn->Pixels())) << "offscreen and direct draws";
    EXPECT_TRUE(std::ranges::equal(drawn->Pixels(), kept->Pixels())) << "a kept picture and its draw";

    EXPECT_FALSE(renderer_->LastFrame().overlayDrawn) << "nor in the overlay";
    EXPECT_FALSE(renderer_->LastFrame().windowDrawn) << "so the window is left with the picture it shows";

    // A window whose buffer lost the picture (as a present may leave it) gets it back on asking.
    glClearColor(1, 0, 1, 1);
    // Magenta occurs nowhere in the scene, so any pixel not put back would break the comparison.
    glClear(GL_COLOR_BUFFER_BIT);
    backend_->RefreshWindow();
    // Read runs no frame, so the picture can come only from RefreshWindow.
    const auto refreshed = Read();
    ASSERT_TRUE(refreshed);
    EXPECT_TRUE(std::ranges::equal(refreshed->Pixels(), drawn->Pixels())) << "the kept picture, put back";

    box.x = 100;  // the interface alone moves: it is drawn again where it was and where it is
    const auto moved = Shoot();
    EXPECT_FALSE(renderer_->LastFrame().sceneDrawn);
    EXPECT_TRUE(renderer_->LastFrame().overlayDrawn);
    EXPECT_TRUE(renderer_->LastFrame().windowDrawn);
    // Draws the moved box directly for reference, then turns keeping on again for the steps that
    // follow.
    backend_->SetKeepScene(false);
    const auto movedDirect = Shoot();
    backend_->SetKeepScene(true);
    ASSERT_TRUE(moved && movedDirect);
    EXPECT_TRUE(std::ranges::equal(moved->Pixels(), movedDirect->Pixels())) << "a redrawn overlay rectangle";
    // Takes up the whole redraw that follows switching keeping on. Without it the next frame would
    // have to draw everything and could not show a redraw limited to one rectangle.
    engine_.Frame(1.0f / 60.0f);

    // One object turning redraws its own rectangle, and the picture is the one a whole redraw gives.
    cube.GetTransform().SetEulerAngles({0, 30, 0});
    const auto turned = Shoot();
    EXPECT_TRUE(renderer_->LastFrame().sceneDrawn);
    EXPECT_TRUE(renderer_->LastFrame().sceneRegionOnly);
    backend_->SetKeepScene(false);
    const auto turnedDirect = Shoot();
    backend_->SetKeepScene(true);
    ASSERT_TRUE(turned && turnedDirect);
    EXPECT_TRUE(std::ranges::equal(turned->Pixels(), turnedDirect->Pixels())) << "a redrawn rectangle";
    // The comparison above would also hold if both pictures had missed the turn, so this one
    // proves that the turn is visible.
    EXPECT_FALSE(std::ranges::equal(turned->Pixels(), kept->Pixels())) << "the turn shows";
    engine_.Frame(1.0f / 60.0f);

    // Each entry changes one thing the kept picture depends on. The changes add up and are not
    // undone between entries, so every step starts from the scene the last one left.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"an object moves",
         [&] {
             cube.GetTransform().SetPosition({-1, 0, 0});
         }},
        {"an object's tint", [&] { cube.SetColor(Color(0.5f)); }},
        {"a material property", [&] { lit.SetColor("_Color", Color(0, 0, 1, 1)); }},
        {"a texture's pixels", [&] { skin.SetPixel(0, 0, Color(1, 0, 0, 1)); }},
        {"the camera",
         [&] {
             camera_->GetTransform().SetPosition({0, 5, -10});
         }},
        {"the clear colour", [&] { camera_->SetClearColor(Color(0, 0, 0.5f, 1)); }},
        {"an object leaves", [&] { cube.Object().SetActive(false); }},
        {"the screen size", [&] { host::Screen::SetSize(GlWindow::Width - 2, GlWindow::Height); }},
    };
    for (const auto& [change, make] : changes) {
        make();
        // The first frame after a change must draw the scene. The second, with nothing new, must
        // reuse it, which shows that the change was noted once and does not force redraws for
        // good.
        engine_.Frame(1.0f / 60.0f);
        EXPECT_TRUE(renderer_->LastFrame().sceneDrawn) << change;
        engine_.Frame(1.0f / 60.0f);
        EXPECT_FALSE(renderer_->LastFrame().sceneDrawn) << "after " << change;
    }
    host::Screen::SetSize(GlWindow::Width, GlWindow::Height);
    renderer_->RemoveOverlay(box);
}

TEST_F(RenderWindowTest, AShaderThatFailsIsReportedOnceAndOnlyItsBatchesAreSkipped) {
    host::Log::SetEcho(false);
    Material broken("no_such_shader");
    UnlitMaterial fine(Color(1, 0, 0, 1));
    Add("cube", broken, {2, 0, 0});
    Add("cube", fine, {-2, 0, 0});
    // A second frame follows so that an error logged on each frame would be counted twice.
    Shoot();
    const auto picture = Shoot();
    host::Log::SetEcho(true);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "no_such_shader"), 1);
    EXPECT_TRUE(Near(At(*picture, {-2, 0, 0}), Color(1, 0, 0, 1)));
    // The broken material's batch is not counted, so only the red cube's draw remains.
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 1);
}

TEST_F(RenderWindowTest, EveryShippedShaderBuilds) {
    const auto dir = host::Resources::Root() / "shaders";
    int built = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // The fragment shader's file name, without its extension, is the name to load, so a new
        // shader is covered as soon as its file is in the folder.
        if (entry.path().extension() != ".frag") continue;
        std::string error;
        const std::string name = entry.path().stem().string();
        EXPECT_NE(host::GlProgram::Load(dir, name, backend_->Desktop(), error), nullptr)
            << name << ": " << error;
        ++built;
    }
    // A folder with few or no shaders would otherwise pass without testing anything.
    EXPECT_GE(built, 6);
}

}  // namespace

// The desktop fallback: the same shaders and the same drawing in a GL 3.3 core context.
TEST(RenderWindowDesktopTest, ShadersBuildAndDrawInACoreContext) {
    // This test opens a window of its own, since the fixture's window may have got an ES context.
    GlWindow desktop;
    std::string error;
    ASSERT_TRUE(desktop.Open(error, true)) << error;
    {
        // The enclosing block ends before Close, so the renderer and backend are destroyed while
        // their context still exists.
        host::GlRenderBackend backend;
        EXPECT_TRUE(backend.Desktop());
        const auto dir = host::Resources::Root() / "shaders";
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".frag") continue;
            const std::string name = entry.path().stem().string();
            // Passing true asks for the desktop form of each shader, in line with the context
            // opened above.
            EXPECT_NE(host::GlProgram::Load(dir, name, true, error), nullptr) << name << ": " << error;
        }

        host::Engine engine;
        engine.Context().screen.Set(GlWindow::Width, GlWindow::Height);
        host::Renderer renderer(engine, backend);
        auto& camera = engine.CreateObject("Camera").AddComponent<host::Camera>();
        camera.SetClearColor(Color(0, 0, 0, 1));
        camera.GetTransform().SetPosition({0, 0, -4});
        UnlitMaterial red(Color(1, 0, 0, 1));
        auto& r = engine.CreateObject("cube").AddComponent<host::MeshRenderer>();
        r.SetMesh("cube");
        r.SetSharedMaterial(&red);
        engine.Frame(1.0f / 60.0f);
        // Reads the back buffer directly, with no swap before it and no PNG file in between.
        const auto picture = host::CaptureFramebuffer(GlWindow::Width, GlWindow::Height);
        // The cube stands at the origin, straight ahead of the camera, so it covers the centre,
        // while the corner keeps the clear colour.
        EXPECT_TRUE(Near(picture->GetPixel(GlWindow::Width / 2, GlWindow::Height / 2), Color(1, 0, 0, 1)));
        EXPECT_TRUE(Near(picture->GetPixel(2, 2), Color(0, 0, 0, 1)));
    }
    desktop.Close();
}
