#pragma once
// Tuning of the input state: how touches become taps and swipes, and where
// and how far the on-screen stick reaches.
#include "platform/render/Screen.hpp"

namespace Platform {

// A finger lifted within `tapSeconds` of touching down is a quick touch: a tap
// when it never went `swipeDistance` away from where it started, a swipe when
// it ends at least that far from there. Longer touches are only drags.
struct TouchSettings {
    float tapSeconds = 0.25f;
    // A fraction of the screen's shorter side, so the gesture feels the same
    // on every screen size.
    float swipeDistance = 0.05f;
};

// The stick follows the first finger that touches down in `area` away from
// the user interface: tilted by the finger's offset from where it touched,
// fully at `radius`.
struct OnScreenStickSettings {
    bool enabled = true;
    // A fraction of the screen's shorter side.
    float radius = 0.1f;
    // Fractions of the screen, (0, 0) bottom-left to (1, 1) top-right.
    ScreenRect area{0, 0, 1, 1};
};

}  // namespace Platform
