// The desktop capture as the windowed runner installs it, on a real window.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "host/core/log.h"
#include "host/platform/desktop_sharing.h"
#include "host/render/gl_context_fixture.h"
#include "host/render/screenshot.h"
#include "host/render/texture.h"
#include "host/store/temp_dir.h"

namespace host {
namespace {

// One window serves the whole suite, while each test gets its own data folder and sharing object.
class SharingWindowTest : public ::testing::Test {
  protected:
    // A failure to open is only recorded here; SetUp then reports it for each test.
    static void SetUpTestSuite() { opened_ = window_.Open(openError_); }
    static void TearDownTestSuite() { window_.Close(); }

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing draws without a
        // context.
        ASSERT_TRUE(opened_) << openError_;
        Log::SetEcho(false);
        Log::Clear();
        sharing_.SetCapture([](const std::filesystem::path& file, std::string& error) {
            return SaveScreenshot(file, GlWindow::Width, GlWindow::Height, &error);
        });
    }
    void TearDown() override { Log::SetEcho(true); }

    // Static because the suite-level functions have no fixture object; inline lets them be defined
    // inside the class.
    static inline GlWindow window_;
    static inline bool opened_ = false;
    static inline std::string openError_;
    test_support::TempDir data_;
    DesktopSharing sharing_{data_.Path()};
};

TEST_F(SharingWindowTest, WritesAPngOfTheWholeWindowAsDrawn) {
    // Orange above, green below: the picture must hold the whole window, top row first.
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // OpenGL counts rows from the bottom, so this rectangle is the lower half, and glClear obeys
    // it while the scissor test is on.
    glScissor(0, 0, GlWindow::Width, GlWindow::Height / 2);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The context is shared by the suite, so the scissor test is not left on for later drawing.
    glDisable(GL_SCISSOR_TEST);
    const auto path = sharing_.SaveScreenshot("screenshot");
    // Swapping comes after the capture because the back buffer's content is undefined once it has
    // been swapped.
    window_.Swap();

    std::string error;
    const auto picture = LoadPng(path, &error);
    ASSERT_NE(picture, nullptr) << error;
    EXPECT_EQ(picture->Width(), GlWindow::Width);
    EXPECT_EQ(picture->Height(), GlWindow::Height);
    // Allows for rounding to eight bits: 0.5 may come back as 128/255, about 0.502.
    const auto near = [](Color a, Color b) { return glm::all(glm::lessThan(glm::abs(a - b), Color(0.01f))); };
    const Color orange(1.0f, 0.5f, 0.0f, 1.0f), green(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(near(picture->GetPixel(0, 0), orange));
    // The last orange row and, below, the first green one: a picture upside down or shifted by a
    // row would fail.
    EXPECT_TRUE(near(picture->GetPixel(GlWindow::Width - 1, GlWindow::Height / 2 - 1), orange));
    EXPECT_TRUE(near(picture->GetPixel(0, GlWindow::Height / 2), green));
    EXPECT_TRUE(near(picture->GetPixel(GlWindow::Width - 1, GlWindow::Height - 1), green));
}

TEST_F(SharingWindowTest, ShareWithVideoUpPutsTheMessageOnTheClipboard) {
    // No picture at the path, so no viewer is opened from a test.
    sharing_.Share(data_.Path() / "missing.png", "Can you beat level 7 in Quarro?", "");
    // SDL hands over an allocated copy, which the caller must release with SDL_free.
    char* clipboard = SDL_GetClipboardText();
    EXPECT_STREQ(clipboard, "Can you beat level 7 in Quarro?");
    SDL_free(clipboard);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "no picture to open"), 1);
}

}  // namespace
}  // namespace host
