/*
 * Keeps one screen size and an optional safe area for the whole process, in a static that all the
 * methods share. The stored size is at least one pixel each way, which Aspect needs for its
 * division. Listeners are told of a new size after it is stored, so they read the new values.
 */
#include "platform/render/Screen.hpp"

#include <algorithm>
#include <optional>

namespace Platform {

namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    std::optional<ScreenRect> safeArea;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::Width() {
    return State().width;
}

int Screen::Height() {
    return State().height;
}

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    const int w = std::max(width, 1), h = std::max(height, 1);
    if (w == s.width && h == s.height) return;
    s.width = w;
    s.height = h;
    SizeChanged().Raise();
}

float Screen::Aspect() {
    return static_cast<float>(State().width) / static_cast<float>(State().height);
}

ScreenRect Screen::SafeArea() {
    const ScreenState& s = State();
    const ScreenRect whole{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    if (!s.safeArea) return whole;
    // A safe area set for another size must still lie on this screen.
    const float left = std::clamp(s.safeArea->x, 0.0f, whole.width);
    const float bottom = std::clamp(s.safeArea->y, 0.0f, whole.height);
    const float right = std::clamp(s.safeArea->x + s.safeArea->width, left, whole.width);
    // The clamped bottom is the lower limit, so the height can't go negative. On a 2340 pixel high
    // screen, y 100 with height 2400 gives top 2340 and height 2240.
    const float top = std::clamp(s.safeArea->y + s.safeArea->height, bottom, whole.height);
    return {left, bottom, right - left, top - bottom};
}

void Screen::SetSafeArea(const ScreenRect& area) {
    State().safeArea = area;
}

void Screen::Reset() {
    // Worked out before the state is overwritten, since afterwards the old size is gone.
    const bool resized = State().width != kDefaultWidth || State().height != kDefaultHeight;
    State() = ScreenState{};
    if (resized) SizeChanged().Raise();
}

Event<>& Screen::SizeChanged() {
    static Event<> event;
    return event;
}

}  // namespace Platform
