/*
 * Keeps a running average of the frame time and draws it as a label. Update alone changes the
 * average and OnGUI only reads it, so extra GUI passes in a frame do not distort it.
 */
#include "game/ui/fps_display.h"

#include <cstdio>

#include "host/core/screen.h"
#include "host/core/time.h"

namespace Quarro {

void FPSDisplay::Update() {
    // Each frame moves the average a tenth of the way to the new time: 20 ms followed by a 30 ms
    // frame gives 21 ms. It starts at 0, so the first readings are too low and climb to the real
    // value.
    deltaTime += (host::Time::UnscaledDeltaTime() - deltaTime) * Smoothing;
}

host::Rect FPSDisplay::LabelRect(int width, int height) {
    return host::Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height * 2 / 100)};
}

host::LabelStyle FPSDisplay::Style(int height) {
    // Integer arithmetic drops the fraction: a height of 1080 gives 2160 / 75 = 28.
    return host::LabelStyle{.alignment = host::TextAlignment::UpperRight,
                            .fontSize = height * 2 / 75,
                            .color = host::Color(0.0f, 0.0f, 0.5f, 1.0f)};
}

std::string FPSDisplay::Format(float deltaTime) {
    // The C locale prints an infinite rate as "inf".
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime) * 1000.0,
                  1.0 / static_cast<double>(deltaTime));
    return text;
}

void FPSDisplay::OnGUI() {
    const int w = host::Screen::Width(), h = host::Screen::Height();
    host::ImmediateLabel::Draw(LabelRect(w, h), Format(deltaTime), Style(h));
}

}  // namespace Quarro
