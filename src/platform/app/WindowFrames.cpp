#include "platform/app/WindowFrames.hpp"

#include <algorithm>

#include "platform/input/Input.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/Window.hpp"

namespace Platform {

namespace {
// The stick as a phone shows it: a faint base where the finger touched, a
// rim at full tilt, and the knob under the finger.
const Color kBase{1, 1, 1, 0.16f};
const Color kRim{1, 1, 1, 0.5f};
const Color kKnob{1, 1, 1, 0.8f};
constexpr float kRimShare = 0.93f;
constexpr float kKnobShare = 0.42f;
}  // namespace

void WindowFrames::Render() {
    DrawStick();
    renderer.Render(engine);
}

void WindowFrames::Present() {
    window.Present();
}

void WindowFrames::Worked(double seconds) {
    renderer.FrameWorked(seconds);
}

void WindowFrames::Resized() {
    window.SyncSize();
}

void WindowFrames::DrawStick() {
    const InputState& input = Input::Current();
    if (!input.OnScreenStickHeld()) return;
    const float radius =
        input.Stick().radius * static_cast<float>(std::min(Screen::Width(), Screen::Height()));
    const Vector2 origin = input.OnScreenStickOrigin();
    Overlay2D& overlay = renderer.Overlay();
    overlay.Disc(origin, radius, kBase);
    overlay.Ring(origin, radius, kRimShare, kRim);
    overlay.Disc(origin + input.OnScreenStick() * radius, radius * kKnobShare, kKnob);
}

}  // namespace Platform
