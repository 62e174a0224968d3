#pragma once
// Turns the touch notifications of the platform into five gesture events with
// screen positions: finger down, finger up, tap, swipe (start, end, delta)
// and drag (last, current, delta). Notifications that arrive between two
// frames are reported once, in this component's next Update, always in that
// order. Only fingers passing the filter count, so a touch that starts over
// the user interface raises nothing by default.
//
// Being there switches multi-touch off: gestures follow one finger.
//
// Authored field: "ignoreStartedOverUi" (bool, default true).
#include "framework/inputs/FingerFilter.hpp"
#include "platform/input/Finger.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Event.hpp"

namespace Platform {
class FieldReader;
}

namespace Vantoril::Inputs {

class InputHandler final : public Platform::Component {
public:
    using Vector2 = Platform::Vector2;

    // Squared length below which a frame's movement is no drag.
    static constexpr float kMinDragSqrMagnitude = 1e-10f;

    Platform::Event<Vector2> OnTapEvent;
    Platform::Event<Vector2, Vector2, Vector2> OnSwipeEvent;  // start, current, delta
    Platform::Event<Vector2, Vector2, Vector2> OnDragEvent;   // last, current, delta
    Platform::Event<Vector2> OnFingerUpEvent;
    Platform::Event<Vector2> OnFingerDownEvent;

    FingerFilter& Use() { return use; }
    const FingerFilter& Use() const { return use; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Read(Platform::FieldReader& fields);

private:
    void HandleFingerDown(const Platform::Finger& finger);
    void HandleFingerUp(const Platform::Finger& finger);
    void HandleTap(const Platform::Finger& finger);
    void HandleSwipe(const Platform::Finger& finger);
    void ClearFlags();

    FingerFilter use;
    bool subscribed = false;
    bool isFingerDown = false;
    bool isFingerUp = false;
    bool isTap = false;
    bool isDrag = false;  // a finger is held down
    bool isSwipe = false;
};

}  // namespace Vantoril::Inputs
