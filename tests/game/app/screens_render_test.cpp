// The screens as a player sees them, in a real window (SDL's offscreen driver without a display, an X
// window under Xvfb) at 540×960 and at 1080×1920: text pixels where the labels are, the bar's fill, the
// dimming of the failure screen, and a shared picture without its button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "game/app/game_session.h"
#include "game/ball/player.h"
#include "game/flow/levels_manager.h"
#include "game/session_fixture.h"
#include "host/app/window.h"
#include "host/input/pointer.h"
#include "host/input/surface.h"
#include "host/physics/box_collider.h"
#include "host/platform/desktop_sharing.h"
#include "host/render/gl_backend.h"
#include "host/render/screenshot.h"
#include "host/ui/ui_inspector.h"

namespace apptest {
namespace {

using host::Color;

// The Rec. 709 weights add up to 1, so white gives 1 and black 0. Green weighs most: pure green
// gives about 0.72, while pure blue gives 0.07 and passes as Dark below.
float Luminance(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

struct Size {
    int width, height;
};

// Plays a session into a real framebuffer and judges the pixels. A test moves the game on with
// Play and the helpers built on it, takes the last frame with Picture, and measures parts of it
// with Share or RoadLuminance.
class ScreensRender : public quarro_test::SessionTest, public ::testing::WithParamInterface<Size> {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        try {
            // The window comes first because the GL backend needs its context. If none can be
            // opened, the skip leaves SetUp here with session_ still empty; the test body does not
            // run, but TearDown does, and its resets do nothing on empty members.
            window_.emplace(host::WindowOptions{.width = GetParam().width,
                                                .height = GetParam().height,
                                                .vsync = false,
                                                .resizable = false,
                                                .offscreenFallback = true});
        } catch (const host::WindowError& e) {
            GTEST_SKIP() << "no window: " << e.what();
        }
        backend_ = host::CreateGlRenderBackend();
        sharing_.emplace(dataDir_);
        sharing_->SetCapture([this](const std::filesystem::path& file, std::string& error) {
            // The size is asked for at the time of the capture and in drawable pixels, which can
            // differ from the window's size on a scaled display.
            return host::SaveScreenshot(file, window_->DrawableWidth(), window_->DrawableHeight(), &error);
        });
        session_ = std::make_unique<Quarro::GameSession>(Quarro::SessionOptions{
            .dataDir = dataDir_, .analytics = &analytics_, .sharing = &*sharing_, .backend = backend_.get()});
        // The session has to lay out its screens for the framebuffer it really draws to, so this
        // comes before the first frame.
        session_->Engine().Context().screen.Set(window_->DrawableWidth(), window_->DrawableHeight());
    }
    void TearDown() override {
        // The order matters: the session draws through the backend, and the backend's GL objects
        // need the window's context. session_ belongs to the base class and would otherwise
        // outlive the backend and the window, which are members of this class.
        session_.reset();
        backend_.reset();
        window_.reset();
        SessionTest::TearDown();
    }

    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            session_->Frame();
            // The last frame is left unswapped, because a back buffer has no defined contents
            // after a swap and Picture reads from it. Play(60) swaps 59 times and leaves the 60th
            // frame to be captured.
            if (i + 1 < frames) window_->SwapBuffers();
        }
    }
    // What the last frame drew (before the buffers swap).
    std::unique_ptr<host::Texture> Picture(const std::string& name) {
        auto picture = host::CaptureFramebuffer(window_->DrawableWidth(), window_->DrawableHeight());
        // QUARRO_RENDER_TEST_SHOTS=<folder> keeps the pictures for a look.
        if (const char* keep = std::getenv("QUARRO_RENDER_TEST_SHOTS"))
            host::SavePng(*picture, std::filesystem::path(keep) /
                                        (name + "-" + std::to_string(GetParam().width) + ".png"));
        // Makes up for the swap that Play left out. Another picture therefore needs at least one
        // more played frame first.
        window_->SwapBuffers();
        return picture;
    }
    void Press(const std::string& button) {
        const auto node = host::UiInspector::FindClickable(session_->Engine(), button);
        // This leaves the helper but not the calling test, which goes on to its own checks.
        ASSERT_TRUE(node) << button;
        host::PointerQueue::Push({host::PointerInput::Kind::Down, node->rect.Center()});
        // Down and up each get a frame of their own, so the UI sees the button held before it is
        // released. The rectangle from before the press serves for both.
        Play(1);
        host::PointerQueue::Push({host::PointerInput::Kind::Up, node->rect.Center()});
        Play(1);
    }
    void TapToPlay() {
        const host::Vec2 at(0.5f * host::Surface::Width, 0.6f * host::Surface::Height);
        host::PointerQueue::Push({host::PointerInput::Kind::Down, at});
        Play(1);
        host::PointerQueue::Push({host::PointerInput::Kind::Up, at});
        Play(1);
    }
    void Break() {
        auto& rock = host::CreateObject("Rock");
        // Calls the ball's trigger handler directly with a collider on a new object, so the crash
        // does not depend on steering into a real obstacle.
        Quarro::Player::GetInstance()->OnTriggerEnter(rock.AddComponent<host::BoxCollider>());
    }
    void Finish() {
        // Puts the ball one unit beyond the level's length; the frames played afterwards notice
        // that the level is over.
        Quarro::Player::GetInstance()->SetPositionZ(
            static_cast<float>(Quarro::LevelsManager::GetLevelLength()) + 1.0f);
    }

    // The share of pixels inside a UI object's rectangle (shrunk by `inset` on each side) that pass.
    float Share(const host::Texture& picture, const std::string& path, const std::function<bool(Color)>& pass,
                float inset = 0.0f) {
        std::optional<host::Rect> rect;
        for (const host::UiNode& node : host::UiInspector::ActiveNodes(session_->Engine()))
            if (node.path == path) rect = node.rect;
        EXPECT_TRUE(rect) << "no active " << path;
        if (!rect) return 0.0f;
        // Converts UI units to pixels, with one factor for both axes since both test sizes are
        // 9:16. At 1080 wide it is twice what it is at 540, so the same rectangle and inset cover
        // the same part of the screen.
        const float k = static_cast<float>(picture.Width()) / host::Screen::DefaultWidth;
        const int x0 = static_cast<int>((rect->x + inset) * k),
                  x1 = static_cast<int>((rect->x + rect->width - inset) * k);
        const int y0 = static_cast<int>((rect->y + inset) * k),
                  y1 = static_cast<int>((rect->y + rect->height - inset) * k);
        int passed = 0, all = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                ++all;
                passed += pass(picture.GetPixel(x, y)) ? 1 : 0;
            }
        }
        // An inset that leaves no pixels gives 0 instead of a division by zero, which fails a
        // check for a minimum share.
        return all ? static_cast<float>(passed) / static_cast<float>(all) : 0.0f;
    }
    // Mean luminance of a band across the road, between the ball and the hole (fractions of the picture).
    static float RoadLuminance(const host::Texture& picture) {
        float sum = 0.0f;
        int n = 0;
        // Samples every second pixel of a single row. At 540×960 that is row 595 from x = 189 up
        // to 349, 81 samples in all.
        for (int x = picture.Width() * 35 / 100; x < picture.Width() * 65 / 100; x += 2) {
            sum += Luminance(picture.GetPixel(x, picture.Height() * 62 / 100));
            ++n;
        }
        return sum / static_cast<float>(n);
    }

    std::optional<host::Window> window_;
    std::unique_ptr<host::RenderBackend> backend_;
    std::optional<host::DesktopSharing> sharing_;
};

const auto White = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
const auto Dark = [](Color c) { return Luminance(c) < 0.3f; };

TEST_P(ScreensRender, StartShowsTheLogoAndTheHint) {
    Play(60);
    const auto picture = Picture("start");
    EXPECT_EQ(picture->Width(), GetParam().width);
    EXPECT_GT(Share(*picture, "Canvas/Start/Logo", White), 0.15f) << "the white letters of the title";
    EXPECT_GT(Share(*picture, "Canvas/Start/Hint", Dark), 0.03f) << "the hint's letters";
    EXPECT_GT(Share(*picture, "Canvas/Start/Finger", White), 0.1f) << "the finger";
}

TEST_P(ScreensRender, TheHudShowsTheLevelNumbersAndTheBarFills) {
    Play(10);
    TapToPlay();
    Play(240);
    const auto picture = Picture("hud");
    const char* bar = "Canvas/Game/LevelBar/ProgressFill";
    // The inset of 8 units trims the badge's edge, so that the digit is measured and not the rim
    // around it.
    EXPECT_GT(Share(*picture, "Canvas/Game/LevelBar/CurrentLevel/Number", White, 8.0f), 0.02f)
        << "the white digit on the current level's badge";
    EXPECT_GT(Share(*picture, "Canvas/Game/LevelBar/NextLevel/Number", Dark, 8.0f), 0.03f)
        << "the dark digit on the next level's badge";
    // The filled part of the bar is orange, the rest shows the road through the dark back.
    const auto orange = [](Color c) { return c.r > 0.85f && c.g > 0.4f && c.g < 0.75f && c.b < 0.35f; };
    // Bounded on both sides: a bar that stays empty and one that is drawn full would both be wrong
    // this early in the level.
    const float filled = Share(*picture, bar, orange, 6.0f);
    EXPECT_GT(filled, 0.02f) << "some of the bar is filled";
    EXPECT_LT(filled, 0.6f) << "not all of it, early in the level";
}

TEST_P(ScreensRender, TheFailureScreenDimsTheSceneAndShowsItsTextAndButton) {
    Play(10);
    TapToPlay();
    Play(30);
    // Taken from this same run just before the crash, so the dimming is judged as a ratio and
    // needs no fixed brightness: a road at 0.4 has to drop below 0.3.
    const float before = RoadLuminance(*Picture("before-break"));
    Break();
    // Gives the failure screen time to appear and darken the scene before it is measured.
    Play(60);
    const auto picture = Picture("fail");
    EXPECT_LT(RoadLuminance(*picture), before * 0.75f) << "dimmed";
    EXPECT_GT(Share(*picture, "Canvas/Fail/Crashed", White), 0.04f) << "the crash message";
    const auto green = [](Color c) { return c.g > 0.6f && c.r < 0.4f && c.b < 0.55f; };
    EXPECT_GT(Share(*picture, "Canvas/Fail/ContinueButton", green, 10.0f), 0.4f) << "the continue button";
    EXPECT_GT(Share(*picture, "Canvas/Fail/ContinueButton/Label", White, 4.0f), 0.03f) << "its label";
}

TEST_P(ScreensRender, TheSuccessScreenShowsLevelAndCoinsAndSharesAPictureWithoutItsButton) {
    Play(10);
    TapToPlay();
    Finish();
    Play(90);
    const auto picture = Picture("succeed");
    EXPECT_GT(Share(*picture, "Canvas/Succeed/PassedLevel", White), 0.04f) << "the level line";
    const auto gold = [](Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.45f; };
    EXPECT_GT(Share(*picture, "Canvas/Succeed/Earned/Info", gold), 0.03f) << "the coins earned";
    EXPECT_GT(Share(*picture, "Canvas/Succeed/Earned/Coin", gold), 0.25f) << "the coin";
    const auto blue = [](Color c) { return c.b > 0.85f && c.g > 0.45f && c.r < 0.45f; };
    // This has to hold before the test goes on. If the button were not blue on screen, finding no
    // blue in the shared picture would prove nothing.
    ASSERT_GT(Share(*picture, "Canvas/Succeed/ShareButton", blue, 10.0f), 0.4f) << "the share button";
    // Read before the press, because the button is taken out for the picture while its place still
    // has to be searched.
    const auto buttonRect = host::UiInspector::FindClickable(session_->Engine(), "ShareButton")->rect;

    Press("ShareButton");
    std::string error;
    const auto shot = host::LoadPng(dataDir_ / "screenshot.png", &error);
    ASSERT_NE(shot, nullptr) << error;
    EXPECT_EQ(shot->Width(), GetParam().width);
    EXPECT_EQ(shot->Height(), GetParam().height);
    // The saved picture is as large as the window, so the button's rectangle is scaled in the same
    // way as in Share.
    const float k = static_cast<float>(shot->Width()) / host::Screen::DefaultWidth;
    int blueLeft = 0;
    for (int y = static_cast<int>(buttonRect.y * k);
         y < static_cast<int>((buttonRect.y + buttonRect.height) * k); ++y)
        for (int x = static_cast<int>(buttonRect.x * k);
             x < static_cast<int>((buttonRect.x + buttonRect.width) * k); ++x)
            blueLeft += blue(shot->GetPixel(x, y)) ? 1 : 0;
    // A few stray pixels of the scene may happen to pass as blue. The button itself would leave
    // thousands, as over 40% of its inner area was blue above.
    EXPECT_LT(blueLeft, 20) << "the button is not in the picture";
    EXPECT_GT(
        std::count_if(shot->Pixels().begin(), shot->Pixels().end(), [](std::uint8_t v) { return v > 200; }),
        1000)
        << "the picture shows the scene";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreensRender, ::testing::Values(Size{540, 960}, Size{1080, 1920}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             // Names each case after its size, such as 540x960. GoogleTest accepts
                             // only letters, digits and underscores here, which is why a plain x
                             // joins the numbers.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace apptest
