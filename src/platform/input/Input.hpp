#pragma once
// The running engine's input, from anywhere on the main thread. Each engine
// has its own state (see InputState), made on first use and gone with the
// engine; its queued input is applied in the frame's input phase, before
// Update. The window backend feeds it from its devices, tests and replay
// scripts feed it directly:
//
//   Input::KeyDown(Key::W);                    // held from the next frame on
//   Input::SetScriptedJoystick({0, 1});        // replays: holds until the next
//   Input::PressButton("done");                // WasPressed("done") next frame
//   Vector2 steer = Input::Joystick();         // one direction from all devices
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Finger.hpp"
#include "platform/input/InputSettings.hpp"
#include "platform/input/InputState.hpp"
#include "platform/input/Key.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Event.hpp"

namespace Platform {

class Input {
public:
    // The pointer id of the mouse, which acts as one more finger.
    static constexpr int MouseId = -1;

    // The current engine's state; aborts with a message when no engine runs.
    static InputState& Current();

    static void KeyDown(Key key) { Current().KeyDown(key); }
    static void KeyUp(Key key) { Current().KeyUp(key); }
    static void PointerDown(int id, const Vector2& screenPosition) {
        Current().PointerDown(id, screenPosition);
    }
    static void PointerMove(int id, const Vector2& screenPosition) {
        Current().PointerMove(id, screenPosition);
    }
    static void PointerUp(int id, const Vector2& screenPosition) {
        Current().PointerUp(id, screenPosition);
    }
    static void SetGamepadStick(const Vector2& value) { Current().SetGamepadStick(value); }
    static void SetScriptedJoystick(const Vector2& value) { Current().SetScriptedJoystick(value); }
    static void ClearScriptedJoystick() { Current().ClearScriptedJoystick(); }
    static void PressButton(std::string name) { Current().PressButton(std::move(name)); }
    static void MouseWheel(const Vector2& screenPosition, const Vector2& delta) {
        Current().MouseWheel(screenPosition, delta);
    }
    static void Reset() { Current().Reset(); }

    static bool GetKey(Key key) { return Current().GetKey(key); }
    static bool GetKeyDown(Key key) { return Current().GetKeyDown(key); }
    static bool GetKeyUp(Key key) { return Current().GetKeyUp(key); }
    static bool WasPressed(std::string_view button) { return Current().WasPressed(button); }
    static const std::vector<Finger>& Fingers() { return Current().Fingers(); }
    static Vector2 Joystick() { return Current().Joystick(); }
    static JoystickSource ActiveJoystickSource() { return Current().ActiveJoystickSource(); }

    static bool MultiTouchEnabled() { return Current().MultiTouchEnabled(); }
    static void SetMultiTouchEnabled(bool enabled) { Current().SetMultiTouchEnabled(enabled); }
    static void SetGamepadDeadZone(float value) { Current().SetGamepadDeadZone(value); }
    static void SetTouchSettings(const TouchSettings& value) { Current().SetTouchSettings(value); }
    static void SetOnScreenStick(const OnScreenStickSettings& value) {
        Current().SetOnScreenStick(value);
    }
    static void SetUiHitTest(std::function<bool(const Vector2&)> test) {
        Current().SetUiHitTest(std::move(test));
    }

    static Event<const Finger&>& OnFingerDown() { return Current().OnFingerDown; }
    static Event<const Finger&>& OnFingerUp() { return Current().OnFingerUp; }
    static Event<const Finger&>& OnFingerTap() { return Current().OnFingerTap; }
    static Event<const Finger&>& OnFingerSwipe() { return Current().OnFingerSwipe; }
};

}  // namespace Platform
