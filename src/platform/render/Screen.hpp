#pragma once
// The size of the surface the game draws on, in pixels. Screen positions
// (pointers, the safe area) are pixels from the bottom-left corner, x right
// and y up, so "up the screen" and "forward on the joystick" agree. The window
// backend sets the size from its window; headless runs set it themselves or
// keep the default, a portrait phone of 1080 x 2340.
#include "platform/math/Math.hpp"
#include "platform/scene/Event.hpp"

namespace Platform {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    bool Contains(const Vector2& point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 2340;

    static int Width();
    static int Height();
    // Sizes below one pixel are taken as one, so aspects never divide by zero.
    static void SetSize(int width, int height);
    // Width / height.
    static float Aspect();
    // The part of the screen free of notches and rounded corners: the whole
    // screen unless one was set, and always clipped to the screen.
    static ScreenRect SafeArea();
    static void SetSafeArea(const ScreenRect& area);
    // Back to the default size and the whole screen as safe area.
    static void Reset();
    // Raised after SetSize or Reset changed the size (a window resized,
    // turned to landscape): views that adapt to the aspect follow it.
    static Event<>& SizeChanged();
};

}  // namespace Platform
