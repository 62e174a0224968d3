#pragma once
// Everything the player's devices told one engine: keys, pointers (fingers
// and the mouse), a gamepad's left stick, the on-screen stick they drive, a
// scripted stick for replays, and named button presses.
//
// Devices and scripts feed it at any time; what they feed is applied, in
// order, at the start of the next frame's input phase (BeginFrame), so a
// frame sees one consistent state whoever fed it and when. Edges ("went down
// this frame", lifted fingers, pressed buttons) last exactly that frame.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Finger.hpp"
#include "platform/input/InputSettings.hpp"
#include "platform/input/Key.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Event.hpp"

namespace Platform {

// One turn of the mouse wheel (or a touchpad scroll) over a screen position;
// delta y > 0 scrolls up, in wheel notches.
struct WheelScroll {
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
};

// Where the joystick direction of this frame comes from.
enum class JoystickSource : std::uint8_t { None, Keys, Gamepad, OnScreenStick, Script };

class InputState {
public:
    static constexpr float kDefaultDeadZone = 0.2f;

    InputState() = default;
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // ---- feeding (queued for the next BeginFrame) ----
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Pointer ids are the device's finger ids; the mouse is Input::MouseId.
    void PointerDown(int id, const Vector2& screenPosition);
    void PointerMove(int id, const Vector2& screenPosition);
    void PointerUp(int id, const Vector2& screenPosition);
    // Raw left stick, x right and y up, each axis in [-1, 1].
    void SetGamepadStick(const Vector2& value);
    // A scripted direction overrides every device and holds until the next
    // one is set or it is cleared.
    void SetScriptedJoystick(const Vector2& value);
    void ClearScriptedJoystick();
    void PressButton(std::string name);
    void MouseWheel(const Vector2& screenPosition, const Vector2& delta);

    // Ends the previous frame's edges and applies what was fed since, raising
    // the finger notifications as it goes. Called by the engine's input hook.
    void BeginFrame(double realTime);
    // Forgets every device state, queued input and setting; subscribers stay.
    void Reset();

    // ---- queries ----
    bool GetKey(Key key) const { return keyHeld[Index(key)]; }
    bool GetKeyDown(Key key) const { return keyDown[Index(key)]; }
    bool GetKeyUp(Key key) const { return keyUp[Index(key)]; }
    bool WasPressed(std::string_view button) const;
    // The wheel turns of this frame, in the order they came.
    const std::vector<WheelScroll>& WheelScrolls() const { return wheel; }

    // Fingers in the order they touched down.
    const std::vector<Finger>& Fingers() const { return fingers; }

    // The one direction the game steers by, x right and y up (forward), at
    // most 1 long: the scripted one when set, else the on-screen stick while
    // a finger holds it, else the gamepad beyond its dead zone, else the keys.
    Vector2 Joystick() const;
    JoystickSource ActiveJoystickSource() const;
    // WASD and the arrows, with diagonals as long as straight moves.
    Vector2 KeyboardStick() const;
    // The gamepad's stick with the dead zone cut out and the rest stretched
    // back to [0, 1], so the walk starts slow just past the dead zone.
    Vector2 GamepadStick() const;
    bool OnScreenStickHeld() const { return stick.held; }
    Vector2 OnScreenStick() const { return stick.value; }
    // Where the holding finger touched down, in pixels.
    Vector2 OnScreenStickOrigin() const { return stick.origin; }
    std::optional<Vector2> ScriptedJoystick() const { return scripted; }

    // ---- settings (take effect at once) ----
    // With multi-touch off only one pointer is followed: a finger touching
    // down while another is held is ignored until it lifts.
    bool MultiTouchEnabled() const { return multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { multiTouch = enabled; }
    float GamepadDeadZone() const { return deadZone; }
    void SetGamepadDeadZone(float value);  // clamped to [0, 0.95]
    const TouchSettings& Touch() const { return touch; }
    void SetTouchSettings(const TouchSettings& value) { touch = value; }
    const OnScreenStickSettings& Stick() const { return stickSettings; }
    // Switching the stick off lets go of it.
    void SetOnScreenStick(const OnScreenStickSettings& value);
    // Whether a screen position is over a user-interface element that takes
    // the pointer; fingers touching down there neither count for gestures
    // (by default) nor grab the on-screen stick.
    void SetUiHitTest(std::function<bool(const Vector2&)> test) { uiHitTest = std::move(test); }

    Event<const Finger&> OnFingerDown;
    Event<const Finger&> OnFingerUp;
    Event<const Finger&> OnFingerTap;
    Event<const Finger&> OnFingerSwipe;

private:
    enum class Kind : std::uint8_t {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        Gamepad,
        Script,
        ClearScript,
        Button,
        Wheel
    };
    struct Fed {
        Kind kind = Kind::KeyDown;
        Key key = Key::Count;
        int id = 0;
        Vector2 value{0, 0};
        Vector2 position{0, 0};
        std::string name;
    };
    struct StickState {
        bool held = false;
        int pointer = 0;
        Vector2 origin{0, 0};
        Vector2 value{0, 0};
    };

    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    void Queue(Kind kind, Key key = Key::Count, int id = 0, const Vector2& value = {0, 0},
               std::string name = {});
    void Apply(const Fed& fed);
    void ApplyPointerDown(int id, const Vector2& position);
    void ApplyPointerMove(int id, const Vector2& position);
    void ApplyPointerUp(int id, const Vector2& position);
    Finger* FindHeld(int id);
    bool IsIgnored(int id) const;
    float ShorterSide() const;
    bool InStickArea(const Vector2& position) const;

    std::vector<Fed> fed;
    double now = 0;

    std::array<bool, kKeyCount> keyHeld{};
    std::array<bool, kKeyCount> keyDown{};
    std::array<bool, kKeyCount> keyUp{};
    std::vector<std::string> pressed;
    std::vector<WheelScroll> wheel;
    std::vector<Finger> fingers;
    std::vector<int> ignoredPointers;
    Vector2 gamepad{0, 0};
    std::optional<Vector2> scripted;
    StickState stick;

    bool multiTouch = true;
    float deadZone = kDefaultDeadZone;
    TouchSettings touch;
    OnScreenStickSettings stickSettings;
    std::function<bool(const Vector2&)> uiHitTest;
};

}  // namespace Platform
