/*
 * Collects finger notifications as flags and turns them into events once per frame. The handlers
 * subscribed in OnEnable only set flags; Update then looks at the fingers currently listed, raises
 * the matching events and clears the one-shot flags. The drag flag differs: it lasts from a
 * passing touch to a passing lift, or until the component is disabled.
 */
#include "framework/inputs/InputHandler.hpp"

#include "platform/input/Input.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Vantoril::Inputs {

using Platform::Finger;
using Platform::Input;
using Platform::Listener;

void InputHandler::Awake() {
    Input::SetMultiTouchEnabled(false);
    ClearFlags();
}

void InputHandler::OnEnable() {
    // The owner given here is what OnDisable hands to RemoveOwner, so both must name the same
    // object.
    Input::OnFingerDown() += Listener<const Finger&>(this, &InputHandler::HandleFingerDown);
    Input::OnFingerUp() += Listener<const Finger&>(this, &InputHandler::HandleFingerUp);
    Input::OnFingerTap() += Listener<const Finger&>(this, &InputHandler::HandleTap);
    Input::OnFingerSwipe() += Listener<const Finger&>(this, &InputHandler::HandleSwipe);
    subscribed = true;
}

void InputHandler::OnDisable() {
    if (subscribed) {
        Input::OnFingerDown().RemoveOwner(this);
        Input::OnFingerUp().RemoveOwner(this);
        Input::OnFingerTap().RemoveOwner(this);
        Input::OnFingerSwipe().RemoveOwner(this);
        subscribed = false;
    }
    // A lift missed while away must not leave a drag running on return.
    ClearFlags();
}

// Notifications of fingers the filter rejects are dropped here, so that they
// cannot be reported with the position of some other finger.
void InputHandler::HandleFingerDown(const Finger& finger) {
    if (!use.Passes(finger)) return;
    isFingerDown = true;
    isDrag = true;
}

void InputHandler::HandleFingerUp(const Finger& finger) {
    if (!use.Passes(finger)) return;
    // A press and a lift between two frames leave both one-shot flags set but no drag running.
    isFingerUp = true;
    isDrag = false;
}

void InputHandler::HandleTap(const Finger& finger) {
    if (use.Passes(finger)) isTap = true;
}

void InputHandler::HandleSwipe(const Finger& finger) {
    if (use.Passes(finger)) isSwipe = true;
}

void InputHandler::Update() {
    const auto fingers = use.Apply(Input::Fingers());
    if (!fingers.empty()) {
        const Finger& finger = *fingers.front();
        if (isFingerDown && OnFingerDownEvent.Count() > 0)
            OnFingerDownEvent.Raise(finger.screenPosition);
        if (isFingerUp && OnFingerUpEvent.Count() > 0) OnFingerUpEvent.Raise(finger.screenPosition);
        if (isTap && OnTapEvent.Count() > 0) OnTapEvent.Raise(finger.screenPosition);
        if (isSwipe && OnSwipeEvent.Count() > 0)
            OnSwipeEvent.Raise(finger.startScreenPosition, finger.screenPosition,
                               finger.SwipeScreenDelta());

        // The delta is the mean over the passing fingers, while the positions come from the first
        // one: movements of (4, 0) and (0, 2) give (2, 1). The check for an empty list above keeps
        // the divisor from being zero.
        Vector2 delta(0, 0);
        for (const Finger* f : fingers) delta += f->ScreenDelta();
        delta /= static_cast<float>(fingers.size());
        if (isDrag && glm::dot(delta, delta) >= kMinDragSqrMagnitude && OnDragEvent.Count() > 0)
            OnDragEvent.Raise(finger.lastScreenPosition, finger.screenPosition, delta);
    }
    // Cleared even when nothing was raised, so no notification carries over into a later frame.
    // isDrag is left out because it spans frames.
    isFingerDown = isFingerUp = isTap = isSwipe = false;
}

void InputHandler::ClearFlags() {
    isFingerDown = isFingerUp = isTap = isDrag = isSwipe = false;
}

void InputHandler::Read(Platform::FieldReader& fields) {
    fields.Field("ignoreStartedOverUi", use.ignoreStartedOverUi);
}

}  // namespace Vantoril::Inputs
