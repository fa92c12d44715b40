// The UI drawn through the GL backend into a real window, checked in its screenshots at the
// window sizes the game runs at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/resources.h"
#include "host/render/gl_context_fixture.h"
#include "host/render/gl_render_backend.h"
#include "host/render/renderer.h"
#include "host/render/screenshot.h"
#include "host/render/texture.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_renderer.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/rich_text.h"
#include "host/ui/text.h"

namespace {

using host::Color;
using host::Vec2;

// Size in pixels of both the window and its screenshot. Tests give positions in canvas units and
// convert them with the canvas's scale factor.
struct WindowSize {
    int width;
    int height;
};

// Sets up a real window, a GL backend, a renderer and the canvas overlay for each test. A test
// adds boxes under canvas_, calls Shoot to draw one frame, and then probes the picture with At and
// BrightPixels.
class CanvasRenderTest : public ::testing::TestWithParam<WindowSize> {
  protected:
    void SetUp() override {
        std::string error;
        // The window comes first because the backend needs its GL context. If opening fails, the
        // assertion leaves SetUp and the test body is skipped, but TearDown still runs; opened_
        // tells it whether there is a window to close.
        ASSERT_TRUE(window_.Open(error, GetParam().width, GetParam().height)) << error;
        opened_ = true;
        host::Log::Clear();
        backend_ = std::make_unique<host::GlRenderBackend>();
        engine_.Context().screen.Set(GetParam().width, GetParam().height);
        renderer_ = std::make_unique<host::Renderer>(engine_, *backend_);
        ui_ = std::make_unique<host::CanvasRenderer>(engine_);
        renderer_->AddOverlay(*ui_);
        canvas_ = &engine_.CreateObject("Canvas");
        canvas_->AddComponent<host::Canvas>();
    }
    void TearDown() override {
        // Member destructors run only after TearDown, when the window is already closed. These
        // three are released here so that GL objects can be deleted while their context still
        // exists, with the renderer going before the backend it refers to.
        ui_.reset();
        renderer_.reset();
        backend_.reset();
        if (opened_) window_.Close();
        // Set only by tests that called UsePictures. The root and the texture cache are shared
        // across tests, so both are put back before the folder is deleted.
        if (!assets_.empty()) {
            host::Resources::SetRoot(QUARRO_ASSET_DIR);
            host::Textures::ClearCache();
            std::filesystem::remove_all(assets_);
        }
    }

    // An asset folder of the test's own with "button.png" (white, 64 × 64, corners rounded at 24
    // pixels) and "coin.png" (a white disc of 64 pixels).
    void UsePictures() {
        // The process id keeps test processes running side by side out of each other's folder. The
        // member is set before anything is written, so TearDown removes the folder even if saving
        // fails.
        assets_ = std::filesystem::temp_directory_path() / ("quarro_ui_gl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(assets_);
        for (const auto& [name, radius] : {std::pair{"button.png", 24.0f}, std::pair{"coin.png", 32.0f}}) {
            host::Texture face(64, 64, Color(1, 1, 1, 0));
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    // The nearest point of the inner rectangle, inset by the radius, gives the
                    // distance for a rounded corner. For the button, pixel (0, 0) is measured from
                    // (24, 24), a distance of 33.2, and is clear; pixel (0, 32) is 23.5 away and
                    // is solid. With radius 32 the inner rectangle shrinks to the centre, which
                    // makes the coin a disc.
                    const float cx = std::clamp(x + 0.5f, radius, 64 - radius);
                    const float cy = std::clamp(y + 0.5f, radius, 64 - radius);
                    const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                    // Alpha falls from 1 to 0 over one pixel around the radius, which smooths the
                    // edge.
                    face.SetPixel(x, y, Color(1, 1, 1, std::clamp(radius + 0.5f - d, 0.0f, 1.0f)));
                }
            }
            ASSERT_TRUE(host::SavePng(face, assets_ / name));
        }
        // Drops textures loaded earlier, so that these names are read from the new folder.
        host::Textures::ClearCache();
        host::Resources::SetRoot(assets_);
    }

    // A rectangle at (x, y, w, h) from the canvas's lower-left corner, in canvas units.
    host::GameObject& Box(const char* name, float x, float y, float w, float h) {
        host::GameObject& o = engine_.CreateObject(name, &canvas_->GetTransform());
        auto& rect = o.AddComponent<host::RectTransform>();
        // With both anchors on one point, the size delta is the whole size, and a pivot of zero
        // makes the position the lower-left corner.
        rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
        rect.SetPivot(Vec2(0.0f));
        rect.SetAnchoredPosition({x, y});
        rect.SetSizeDelta({w, h});
        return o;
    }

    std::unique_ptr<host::Texture> Shoot(const std::string& name) {
        engine_.Frame(1.0f / 60.0f);
        // Read before the swap, because the back buffer's content is undefined afterwards.
        auto picture = host::CaptureFramebuffer(GetParam().width, GetParam().height);
        window_.Swap();
        // QUARRO_RENDER_TEST_SHOTS=<folder> keeps the pictures for a look.
        if (const char* keep = std::getenv("QUARRO_RENDER_TEST_SHOTS")) {
            host::SavePng(*picture,
                          std::filesystem::path(keep) / (name + "_" + std::to_string(GetParam().width) + "x" +
                                                         std::to_string(GetParam().height) + ".png"));
        }
        return picture;
    }

    // Canvas units (y up) to the screenshot's pixels (y down).
    Color At(const host::Texture& picture, float x, float y) const {
        const float scale = canvas_->GetComponent<host::Canvas>()->ScaleFactor();
        // At 540 × 960 with a scale of 0.5, the point (220, 430) becomes column 110 and row 960 -
        // 1 - 215 = 744. The 1 is taken off because the last row is height - 1.
        return picture.GetPixel(static_cast<int>(x * scale),
                                GetParam().height - 1 - static_cast<int>(y * scale));
    }

    // Pixels of a canvas-unit rectangle brighter than `level` in every channel.
    int BrightPixels(const host::Texture& picture, float x, float y, float w, float h,
                     float level = 0.8f) const {
        const float scale = canvas_->GetComponent<host::Canvas>()->ScaleFactor();
        int count = 0;
        // Flips the rectangle against a canvas 1920 units high, so 1920 times the scale must equal
        // the window height. At a scale of 0.5, y 1600 and h 160 cover rows 80 up to, but not
        // including, 160.
        for (int py = static_cast<int>((1920.0f - y - h) * scale);
             py < static_cast<int>((1920.0f - y) * scale); ++py) {
            for (int px = static_cast<int>(x * scale); px < static_cast<int>((x + w) * scale); ++px) {
                const Color c = picture.GetPixel(px, py);
                // All three channels must pass, so white glyphs count while coloured text, such as
                // the yellow #FFD040 with its low blue, does not.
                if (c.r > level && c.g > level && c.b > level) ++count;
            }
        }
        return count;
    }

    // One object shared by the whole suite, opened and closed again around each test.
    static inline GlWindow window_;
    bool opened_ = false;
    // Declared before the renderers that hold a reference to it, so it is destroyed after them.
    host::Engine engine_;
    std::unique_ptr<host::GlRenderBackend> backend_;
    std::unique_ptr<host::Renderer> renderer_;
    std::unique_ptr<host::CanvasRenderer> ui_;
    // Points at an object created by the engine; the fixture does not own it.
    host::GameObject* canvas_ = nullptr;
    std::filesystem::path assets_;
};

// Compares red, green and blue only and ignores alpha. The tolerance of 0.06 is about 15 steps of
// an 8-bit channel, which leaves room for rounding and blending.
bool Near(Color a, Color b, float tolerance = 0.06f) {
    return glm::all(glm::lessThan(glm::abs(host::Vec3(a) - host::Vec3(b)), host::Vec3(tolerance)));
}

TEST_P(CanvasRenderTest, LabelsAndAFilledBarShowWhereTheCanvasPlacesThem) {
    Box("Backdrop", 0, 0, 1080, 1920).AddComponent<host::Image>().SetColor(Color(0.1f, 0.15f, 0.3f, 1.0f));
    auto& title = Box("Title", 90, 1600, 900, 160).AddComponent<host::RichText>();
    title.SetText("<b>LEVEL</b> <color=#FFD040>12</color>");
    title.SetFontSize(110);
    title.SetAlignment(host::TextAlignment::MiddleCenter);
    auto& accents = Box("Accents", 90, 1300, 900, 200).AddComponent<host::Text>();
    accents.SetText("Ação rápida, São João!\n¿Qué tal, señor? Ñandú");
    accents.SetFontSize(56);
    accents.SetAlignment(host::TextAlignment::UpperLeft);
    accents.SetShadowColor(Color(0, 0, 0, 0.6f));
    auto& wrapped = Box("Wrapped", 90, 700, 600, 500).AddComponent<host::Text>();
    wrapped.SetText("A long sentence that wraps between its words at the width of its rectangle.");
    wrapped.SetFontSize(48);
    wrapped.SetAlignment(host::TextAlignment::LowerRight);
    Box("Track", 140, 400, 800, 60).AddComponent<host::Image>().SetColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
    auto& fill = Box("Fill", 140, 400, 800, 60).AddComponent<host::Image>();
    fill.SetColor(Color(0.2f, 0.9f, 0.3f, 1.0f));
    // A quarter of 800 units fills x from 140 to 340. The probes below sit at 220, inside the
    // fill, and at 620, where the track of the same size shows through.
    fill.SetFillAmount(0.25f);

    const auto picture = Shoot("labels_and_bar");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(Near(At(*picture, 20, 20), Color(0.1f, 0.15f, 0.3f, 1.0f))) << "the backdrop";
    EXPECT_TRUE(Near(At(*picture, 140 + 800 * 0.1f, 430), Color(0.2f, 0.9f, 0.3f, 1.0f))) << "filled part";
    EXPECT_TRUE(Near(At(*picture, 140 + 800 * 0.6f, 430), Color(0.5f, 0.5f, 0.5f, 1.0f))) << "empty part";
    // The minimum counts are low because the small window has only a quarter of the large one's
    // pixels for the same glyphs.
    EXPECT_GT(BrightPixels(*picture, 90, 1600, 900, 160), 200) << "white title glyphs";
    EXPECT_EQ(BrightPixels(*picture, 90, 1760, 900, 100), 0) << "nothing above the title";
    EXPECT_GT(BrightPixels(*picture, 90, 1300, 900, 200), 200) << "accented text";
    EXPECT_GT(BrightPixels(*picture, 90, 700, 600, 500), 100) << "wrapped text";
    // The box ends at x 690 and its text is aligned to the right, so words that failed to wrap
    // would show up in this strip.
    EXPECT_EQ(BrightPixels(*picture, 700, 700, 300, 500), 0) << "wrapped inside its width";
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 1) << "glyphs and rectangles share the atlas";
}

TEST_P(CanvasRenderTest, GlyphsAddedLaterShowOnTheirFirstFrame) {
    auto& text = Box("Label", 40, 900, 1000, 120).AddComponent<host::Text>();
    text.SetFontSize(90);
    text.SetText("AB");
    const auto before = Shoot("glyphs_added_before");
    // The strip is the right half of the label, which the two letters do not reach. Its zero makes
    // the later count come from the added glyphs alone.
    EXPECT_EQ(BrightPixels(*before, 540, 900, 500, 120), 0);
    // New glyphs go into rows of the atlas that were sent empty before.
    text.SetText("AB WXYZ 789");
    const auto after = Shoot("glyphs_added_after");
    EXPECT_GT(BrightPixels(*after, 540, 900, 500, 120), 300);
}

TEST_P(CanvasRenderTest, SlicedButtonsKeepTheirRoundCornersAtAnySize) {
    UsePictures();
    Box("Backdrop", 0, 0, 1080, 1920).AddComponent<host::Image>().SetColor(Color(0, 0, 0, 1));
    const Color blue{0.2f, 0.5f, 1.0f, 1.0f};
    struct Button {
        float x, y, w, h;
    };
    // One wide, one small and one tall shape, so the middle of the sprite is stretched along each
    // axis.
    const Button buttons[] = {{90, 1400, 900, 240}, {90, 1000, 300, 120}, {500, 1000, 120, 300}};
    for (const Button& b : buttons) {
        auto& image = Box("Button", b.x, b.y, b.w, b.h).AddComponent<host::Image>();
        image.SetSprite("button.png");
        image.SetColor(blue);
        // Matches the 24 pixel corner radius drawn into button.png, so the stretched middle holds
        // no part of a curve.
        image.SetBorder(host::Vec4(24.0f));
    }
    auto& label = Box("Label", 90, 1400, 900, 240).AddComponent<host::Text>();
    label.SetText("CONTINUE");
    label.SetFontSize(90);
    label.SetAlignment(host::TextAlignment::MiddleCenter);
    const auto picture = Shoot("sliced_buttons");

    for (const Button& b : buttons) {
        SCOPED_TRACE(b.w);
        // The corner's centre is at (24, 24). A point at (1, 1) is 32.5 from it, beyond the radius
        // of 24, so the black backdrop must show.
        EXPECT_TRUE(Near(At(*picture, b.x + 1, b.y + 1), Color(0, 0, 0, 1))) << "outside the rounded corner";
        EXPECT_TRUE(Near(At(*picture, b.x + b.w - 2, b.y + b.h - 2), Color(0, 0, 0, 1)));
        // Catches a sprite stretched as a whole: on the 900 × 240 button its corner would grow to
        // about 337 × 90 units, and this point would fall outside the curve.
        EXPECT_TRUE(Near(At(*picture, b.x + 24, b.y + 24), blue)) << "inside it";
        EXPECT_TRUE(Near(At(*picture, b.x + 3, b.y + b.h / 2), blue)) << "the straight edge";
        EXPECT_TRUE(Near(At(*picture, b.x + b.w / 2, b.y + 3), blue));
    }
    // The button's red is only 0.2, so just the white label can count as bright.
    EXPECT_GT(BrightPixels(*picture, 90, 1400, 900, 240), 500) << "the label over the button";
}

TEST_P(CanvasRenderTest, AResultScreenDimsABrightSceneAndItsLabelsRead) {
    UsePictures();
    const Color sky{0.75f, 0.9f, 1.0f, 1.0f};
    Box("Scene", 0, 0, 1080, 1920).AddComponent<host::Image>().SetColor(sky);
    Box("Dim", 0, 0, 1080, 1920).AddComponent<host::Image>().SetColor(Color(0, 0, 0, 0.5f));
    // Returns the component by reference so that a caller can still adjust it, as is done for the
    // coins line.
    auto label = [&](const char* name, float y, float h, const char* text, int size) -> host::RichText& {
        auto& t = Box(name, 40, y, 1000, h).AddComponent<host::RichText>();
        t.SetText(text);
        t.SetFontSize(size);
        t.SetAlignment(host::TextAlignment::MiddleCenter);
        t.SetShadowColor(Color(0, 0, 0, 0.45f));
        return t;
    };
    label("Title", 1500, 200, "<b>LEVEL 12</b>", 120);
    label("Passed", 1350, 140, "<color=#7CFF6B><b>PASSED!</b></color>", 80);
    auto& coins = label("Coins", 1100, 140, "<b>+100</b>", 90);
    // The helper makes labels 1000 units wide. This one is narrowed and moved to start at x 460,
    // exactly where the coin's box (360 + 100) ends.
    coins.GetRectTransform()->SetSizeDelta({300, 140});
    coins.GetRectTransform()->SetAnchoredPosition({460, 1100});
    auto& coin = Box("Coin", 360, 1120, 100, 100).AddComponent<host::Image>();
    coin.SetSprite("coin.png");
    coin.SetColor(Color(1.0f, 0.8f, 0.2f, 1.0f));
    label("Prompt", 300, 120, "Tap to continue", 56);
    label("Small", 200, 80, "Toca para continuar · Toque para continuar", 36);
    auto& button = Box("Share", 340, 700, 400, 160).AddComponent<host::Image>();
    button.SetSprite("button.png");
    button.SetColor(Color(0.25f, 0.6f, 1.0f, 1.0f));
    button.SetBorder(host::Vec4(24.0f));
    auto& share = Box("ShareLabel", 340, 700, 400, 160).AddComponent<host::Text>();
    share.SetText("SHARE");
    share.SetFontSize(64);
    share.SetAlignment(host::TextAlignment::MiddleCenter);

    const auto picture = Shoot("result_screen");
    const Color dimmed = At(*picture, 20, 20);
    // Black at alpha 0.5 over the sky leaves half of each channel, about (0.375, 0.45, 0.5). The
    // product halves alpha too, but Near does not look at it.
    EXPECT_TRUE(Near(dimmed, sky * 0.5f)) << "the scene shows dimmed to half";
    // Only lines in plain white are listed. The level of 0.9 lies above the sky's red of 0.75, so
    // the scene could not be counted as text even if it were not dimmed.
    for (const auto& [y, h] :
         {std::pair{1500.0f, 200.0f}, std::pair{300.0f, 120.0f}, std::pair{200.0f, 80.0f}}) {
        EXPECT_GT(BrightPixels(*picture, 40, y, 1000, h, 0.9f), 40) << "white text at y " << y;
    }
    // The centre of the coin's box: 360 + 50 and 1120 + 50. The white disc takes on the image's
    // colour, which is high in red and low in blue.
    const Color gold = At(*picture, 410, 1170);
    EXPECT_GT(gold.r, 0.9f);
    EXPECT_LT(gold.b, 0.3f) << "the coin icon beside its line";
    // Holds only if both PNG sprites share one texture with the glyphs and the plain rectangles,
    // since a change of texture would split the batch.
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 1) << "text, pictures and plain rectangles in one call";
}

// Both sizes have the same 9:16 shape, so the canvas-unit positions in the tests hold for each.
// The names become 540x960 and 1080x1920, because test names may not contain punctuation.
INSTANTIATE_TEST_SUITE_P(Sizes, CanvasRenderTest,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
