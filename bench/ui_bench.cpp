// The user interface's cost per frame: quads, draw calls, time and heap allocations of the UI drawer
// for a game HUD (two level numbers and a progress bar whose fill moves every frame) and a result
// screen (a dimming full-screen image, four texts, two buttons with icons). With the null backend the
// drawer alone; in a real window (an X window under Xvfb, SDL's offscreen driver without a display)
// the frame as drawn by the GL backend.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/ui_bench
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "alloc_counter.h"
#include "host/app/window.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/resources.h"
#include "host/render/gl_render_backend.h"
#include "host/render/null_render_backend.h"
#include "host/render/renderer.h"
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

// Pictures drawn in code into a folder of their own: a rounded button face and two round icons.
class BenchPictures {
  public:
    // The process id in the folder's name keeps two runs at once from writing over each other's
    // pictures.
    BenchPictures()
        : dir_(std::filesystem::temp_directory_path() / ("quarro-ui-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        Write("button.png", 96, 96, 32.0f);
        Write("coin.png", 64, 64, 32.0f);
        Write("share.png", 64, 64, 32.0f);
        // The files are on disk before the root moves to their folder, and textures cached under
        // an earlier root are dropped so that a name such as "coin.png" is read from here.
        host::Textures::ClearCache();
        host::Resources::SetRoot(dir_);
    }
    // Puts the root back to the asset folder, whatever it was before construction. Removal goes
    // through an error code because a throw out of a destructor would end the program.
    ~BenchPictures() {
        host::Resources::SetRoot(QUARRO_ASSET_DIR);
        host::Textures::ClearCache();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

  private:
    // White, with corners rounded at `radius` pixels.
    void Write(const std::string& name, int w, int h, float radius) {
        host::Texture t(w, h, Color(1.0f, 1.0f, 1.0f, 0.0f));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The pixel's centre is clamped to the rectangle left after taking `radius` off
                // every side, so d is zero inside it and grows towards the edge. At 64 by 64 with
                // radius 32 that rectangle shrinks to the point (32, 32) and the shape is a
                // circle. std::clamp needs its low bound not above its high one, so twice the
                // radius must not exceed w or h.
                const float cx = std::clamp(x + 0.5f, radius, w - radius),
                            cy = std::clamp(y + 0.5f, radius, h - radius);
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // Coverage falls from 1 to 0 over one pixel around the radius, which smooths the
                // edge. For radius 32, d = 31.5 gives 1, d = 32 gives 0.5 and d = 32.5 gives 0;
                // the corner pixel of the 96 by 96 face has d of about 44.5 and stays transparent.
                t.SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, std::clamp(radius - d + 0.5f, 0.0f, 1.0f)));
            }
        }
        host::SavePng(t, dir_ / name);
    }
    std::filesystem::path dir_;
};

// An engine with one canvas and the UI drawer hooked into its renderer as an overlay, plus helpers
// that add boxes, texts and pictures. The backend is held by reference elsewhere, so it has to
// outlive the scene.
class UiScene {
  public:
    explicit UiScene(host::RenderBackend& backend) : renderer_(engine_, backend), ui_(engine_) {
        renderer_.AddOverlay(ui_);
        canvas_ = &engine_.CreateObject("Canvas");
        canvas_->AddComponent<host::Canvas>();
    }
    // A null parent means the canvas itself. One point serves as both anchors, and the size goes
    // in unchanged as the size delta.
    host::GameObject& Box(host::GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
        auto& o = engine_.CreateObject("box", &(parent ? *parent : *canvas_).GetTransform());
        auto& rect = o.AddComponent<host::RectTransform>();
        rect.SetAnchors(anchor, anchor);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return o;
    }
    // T must offer the setters of host::Text; strings with tags are built with host::RichText
    // instead of the default.
    template <typename T = host::Text>
    T& Label(host::GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size, std::string text,
             int fontSize) {
        auto& t = Box(parent, anchor, position, size).AddComponent<T>();
        t.SetText(std::move(text));
        t.SetFontSize(fontSize);
        t.SetAlignment(host::TextAlignment::MiddleCenter);
        t.SetShadowColor(Color(0, 0, 0, 0.35f));
        return t;
    }
    host::Image& Picture(host::GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size, std::string sprite,
                         Color color = Color(1.0f)) {
        auto& image = Box(parent, anchor, position, size).AddComponent<host::Image>();
        image.SetSprite(std::move(sprite));
        image.SetColor(color);
        return image;
    }

    host::Renderer& GetRenderer() { return renderer_; }
    host::CanvasRenderer& Ui() { return ui_; }
    host::Engine& Engine() { return engine_; }

  private:
    // Declared first because the renderer and the UI drawer are constructed from it, and so
    // destroyed after both.
    host::Engine engine_;
    host::Renderer renderer_;
    host::CanvasRenderer ui_;
    host::GameObject* canvas_ = nullptr;
};

// The game's HUD: the current and the next level in circles either side of a progress bar.
host::Image& BuildHud(UiScene& s) {
    const Vec2 top{0.5f, 1.0f};
    auto& current =
        s.Picture(nullptr, top, {-400, -200}, {130, 130}, "coin.png", Color(1.0f, 0.55f, 0.2f, 1.0f));
    s.Label(&current.Object(), Vec2(0.5f), {0, 0}, {130, 130}, "12", 64);
    auto& next = s.Picture(nullptr, top, {400, -200}, {130, 130}, "coin.png", Color(0.8f, 0.8f, 0.8f, 1.0f));
    s.Label<host::RichText>(&next.Object(), Vec2(0.5f), {0, 0}, {130, 130}, "<b>13</b>", 64);
    auto& track = s.Picture(nullptr, top, {0, -200}, {600, 40}, "button.png", Color(1, 1, 1, 0.35f));
    track.SetBorder(host::Vec4(20.0f));
    // Same place and size as the track and created after it; this is the image whose fill amount
    // the step changes each frame.
    auto& fill = s.Picture(nullptr, top, {0, -200}, {600, 40}, "button.png", Color(1.0f, 0.55f, 0.2f, 1.0f));
    fill.SetBorder(host::Vec4(20.0f));
    return fill;
}

// A level's result: the scene dimmed, a title, the level, the coins earned and a prompt, two buttons.
void BuildResult(UiScene& s) {
    auto& dim = s.Picture(nullptr, Vec2(0.5f), {0, 0}, {1080, 2400}, "", Color(0, 0, 0, 0.55f));
    (void)dim;
    s.Label<host::RichText>(nullptr, Vec2(0.5f), {0, 600}, {1000, 200}, "<b>LEVEL 12</b>", 110);
    s.Label<host::RichText>(nullptr, Vec2(0.5f), {0, 430}, {1000, 140}, "<color=#7CFF6B>PASSED!</color>", 90);
    auto& coins = s.Label<host::RichText>(nullptr, Vec2(0.5f), {40, 150}, {600, 140}, "<b>+100</b>", 96);
    // A child of the coins label, so its offset of -200 is relative to that label and not to the
    // canvas.
    s.Picture(&coins.Object(), Vec2(0.5f), {-200, 0}, {100, 100}, "coin.png", Color(1.0f, 0.8f, 0.2f, 1.0f));
    s.Label(nullptr, Vec2(0.5f), {0, -700}, {1000, 120}, "Tap to continue", 64);
    // The two buttons stand 440 apart and are 360 wide, which leaves a gap of 80 between them.
    for (float x : {-220.0f, 220.0f}) {
        auto& button =
            s.Picture(nullptr, Vec2(0.5f), {x, -350}, {360, 160}, "button.png", Color(0.25f, 0.6f, 1, 1));
        button.SetBorder(host::Vec4(40.0f));
        s.Picture(&button.Object(), Vec2(0.5f), {0, 0}, {90, 90}, "share.png");
    }
}

// Quads and draw calls are those of the last frame rendered, while allocations and layouts are
// averages over the measured iterations: 600 new layouts in 600 frames report 1.
void Report(benchmark::State& state, UiScene& scene, const testing_support::AllocationScope& allocations,
            std::uint64_t layoutsBefore) {
    const double frames = static_cast<double>(state.iterations());
    const double allocs = static_cast<double>(allocations.Count());  // before the counters allocate
    state.counters["quads"] = scene.GetRenderer().LastFrame().overlayQuads;
    state.counters["drawCalls"] = scene.GetRenderer().LastFrame().drawCalls;
    state.counters["allocsPerFrame"] = allocs / frames;
    state.counters["layoutsPerFrame"] =
        static_cast<double>(scene.Ui().LayoutsBuilt() - layoutsBefore) / frames;
}

// `build` fills the scene and returns a reference to whatever `step` changes before each frame.
// The benchmark library may call this several times with growing iteration counts, and each call
// starts from a new scene and frame 0.
template <typename Build, typename Step>
void RunNull(benchmark::State& state, Build build, Step step) {
    host::Log::SetEcho(false);
    // Declared before the backend and the scene, so the folder and the resource root outlast both.
    BenchPictures pictures;
    host::NullRenderBackend backend;
    UiScene scene(backend);
    scene.Engine().Context().screen.Set(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto& target = build(scene);
    // Frames rendered before the counts are taken, so that what is built on first use does not
    // show up in the averages.
    scene.GetRenderer().Render();
    scene.GetRenderer().Render();
    const std::uint64_t layouts = scene.Ui().LayoutsBuilt();
    int frame = 0;
    testing_support::AllocationScope allocations;
    for (auto _ : state) {
        step(target, frame++);
        scene.GetRenderer().Render();
    }
    Report(state, scene, allocations, layouts);
}

template <typename Build, typename Step>
void RunWindow(benchmark::State& state, Build build, Step step) {
    host::Log::SetEcho(false);
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    // Declared outside the try block to live to the end of the function: the GL backend and the
    // scene below must be gone before the window and its context are.
    std::unique_ptr<host::Window> window;
    try {
        // With vsync on, the loop would measure the display's refresh interval instead of the cost
        // of a frame.
        window = std::make_unique<host::Window>(host::WindowOptions{
            .width = w, .height = h, .vsync = false, .resizable = false, .offscreenFallback = true});
    } catch (const host::WindowError& e) {
        // Marks this benchmark as failed and leaves before the measuring loop; the others still
        // run.
        state.SkipWithError(e.what());
        return;
    }
    BenchPictures pictures;
    {
        // The shader path is spelled out from the asset folder because the resource root now
        // points at the pictures.
        host::GlRenderBackend backend(std::filesystem::path(QUARRO_ASSET_DIR) / "shaders");
        UiScene scene(backend);
        // Taken from the window, since its drawable size can differ from the size asked for.
        scene.Engine().Context().screen.Set(window->DrawableWidth(), window->DrawableHeight());
        auto& target = build(scene);
        for (int i = 0; i < 3; ++i) scene.GetRenderer().Render();
        // Waits for the warm-up frames to finish on the GPU, so their work is not charged to the
        // first measured one.
        glFinish();
        const std::uint64_t layouts = scene.Ui().LayoutsBuilt();
        int frame = 0;
        testing_support::AllocationScope allocations;
        for (auto _ : state) {
            window->PollEvents(scene.Engine().Context());
            step(target, frame++);
            scene.GetRenderer().Render();
            window->SwapBuffers();
            // GL calls may return before the drawing is done; waiting here puts the GPU's share of
            // the frame inside the measured time.
            glFinish();
        }
        Report(state, scene, allocations, layouts);
        // Names the driver and renderer in the results, as figures from X and from the offscreen
        // driver are not comparable.
        state.SetLabel(window->VideoDriver() + ", " + window->GlRenderer());
    }
}

host::Image& Hud(UiScene& s) {
    return BuildHud(s);
}
// Sweeps the bar over 600 frames: frame 0 gives 0, frame 300 gives 0.5, frame 599 about 0.998, and
// frame 600 starts again at 0.
void MoveFill(host::Image& fill, int frame) {
    fill.SetFillAmount(static_cast<float>(frame % 600) / 600.0f);
}
// Stands in for a moving part on the result screen, which has none: the runners bind the result of
// `build` to a reference, so it cannot return void. The object is static so that the reference
// stays valid.
struct Nothing {};
Nothing& Result(UiScene& s) {
    static Nothing nothing;
    BuildResult(s);
    return nothing;
}
void Still(Nothing&, int) {}

// A text that changes every frame (a counter running up): the cost of laying out again.
host::Text& Counter(UiScene& s) {
    return s.Label(nullptr, Vec2(0.5f), {0, 0}, {600, 200}, "0", 96);
}
// Runs "+0" to "+999" and wraps, so the text differs from the previous frame's every time. At four
// characters or fewer it fits the small-string buffer of the common standard libraries, which
// keeps the string itself out of the allocation count.
void Count(host::Text& text, int frame) {
    std::string count = "+";
    count += std::to_string(frame % 1000);
    text.SetText(std::move(count));
}

void BM_UiHud(benchmark::State& state) {
    RunNull(state, Hud, MoveFill);
}
void BM_UiResult(benchmark::State& state) {
    RunNull(state, Result, Still);
}
void BM_UiCountingText(benchmark::State& state) {
    RunNull(state, Counter, Count);
}
void BM_UiHudWindow(benchmark::State& state) {
    RunWindow(state, Hud, MoveFill);
}
void BM_UiResultWindow(benchmark::State& state) {
    RunWindow(state, Result, Still);
}

// The arguments are the screen's width and height, read back as range(0) and range(1).
BENCHMARK(BM_UiHud)->Args({540, 960})->Args({1080, 1920});
BENCHMARK(BM_UiResult)->Args({540, 960})->Args({1080, 1920});
BENCHMARK(BM_UiCountingText)->Args({540, 960});
BENCHMARK(BM_UiHudWindow)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiResultWindow)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
