#pragma once
// One pointer on the screen: a touching finger, or the mouse while its button
// is down. A finger is listed from the frame it touches down through the frame
// it is lifted in, so that the lift can still be read from it.
#include "platform/math/Math.hpp"

namespace Platform {

struct Finger {
    int id = 0;
    Vector2 startScreenPosition{0, 0};
    Vector2 lastScreenPosition{0, 0};  // where it was at the previous frame
    Vector2 screenPosition{0, 0};
    double downTime = 0;  // real time of the touch
    float age = 0;        // real seconds since the touch
    float maxTravel = 0;  // farthest it has been from where it started, in pixels
    bool startedOverUi = false;
    bool down = false;   // touched down this frame
    bool up = false;     // lifted this frame
    bool tap = false;    // lifted this frame as a tap
    bool swipe = false;  // lifted this frame as a swipe

    Vector2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
    Vector2 SwipeScreenDelta() const { return screenPosition - startScreenPosition; }
};

}  // namespace Platform
