/*
 * Queues input from devices and scripts and turns it, once per frame, into the state the game
 * queries. The feeding methods append a record to `fed`; BeginFrame ends the last frame's edges,
 * takes the whole queue and runs it through Apply in arrival order, which updates keys, fingers
 * and sticks and raises the finger notifications. The queries then read the result, and Joystick
 * picks one direction among the competing sources. Lifted fingers stay in the list until the next
 * BeginFrame, so code that looks for a held finger has to skip them.
 */
#include "platform/input/InputState.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// A unit vector's float length can come out a hair above one; rescaling it
// would change a recorded direction on replay, so only real excess is cut.
Vector2 ClampLength(const Vector2& v, float maxLength) {
    constexpr float kRounding = 1e-6f;
    const float length = glm::length(v);
    return length > maxLength + kRounding ? v * (maxLength / length) : v;
}

}  // namespace

// ---- feeding ----

void InputState::Queue(Kind kind, Key key, int id, const Vector2& value, std::string name) {
    Fed f;
    f.kind = kind;
    f.key = key;
    f.id = id;
    f.value = value;
    f.name = std::move(name);
    fed.push_back(std::move(f));
}

void InputState::KeyDown(Key key) {
    // Key::Count doubles as the "no key" value of other records; let through here, it would index
    // one past the end of the key arrays in Apply.
    if (key < Key::Count) Queue(Kind::KeyDown, key);
}

void InputState::KeyUp(Key key) {
    if (key < Key::Count) Queue(Kind::KeyUp, key);
}

void InputState::PointerDown(int id, const Vector2& screenPosition) {
    Queue(Kind::PointerDown, Key::Count, id, screenPosition);
}

void InputState::PointerMove(int id, const Vector2& screenPosition) {
    Queue(Kind::PointerMove, Key::Count, id, screenPosition);
}

void InputState::PointerUp(int id, const Vector2& screenPosition) {
    Queue(Kind::PointerUp, Key::Count, id, screenPosition);
}

void InputState::SetGamepadStick(const Vector2& value) {
    Queue(Kind::Gamepad, Key::Count, 0, value);
}

void InputState::SetScriptedJoystick(const Vector2& value) {
    Queue(Kind::Script, Key::Count, 0, value);
}

void InputState::ClearScriptedJoystick() {
    Queue(Kind::ClearScript);
}

void InputState::PressButton(std::string name) {
    Queue(Kind::Button, Key::Count, 0, {0, 0}, std::move(name));
}

void InputState::MouseWheel(const Vector2& screenPosition, const Vector2& delta) {
    Fed f;
    f.kind = Kind::Wheel;
    f.value = delta;
    f.position = screenPosition;
    fed.push_back(std::move(f));
}

// ---- the frame ----

void InputState::BeginFrame(double realTime) {
    now = realTime;
    keyDown.fill(false);
    keyUp.fill(false);
    pressed.clear();
    wheel.clear();
    // Fingers lifted in the previous frame were kept so that the queries could show them with
    // their tap or swipe flag; they leave now.
    std::erase_if(fingers, [](const Finger& f) { return f.up; });
    for (Finger& f : fingers) {
        f.lastScreenPosition = f.screenPosition;
        f.down = f.tap = f.swipe = false;
        f.age = static_cast<float>(now - f.downTime);
    }
    // Whatever the notifications feed goes to the next frame.
    const std::vector<Fed> batch = std::move(fed);
    fed.clear();
    // The loop walks the local batch, so a handler that feeds more input grows `fed` without
    // disturbing the iteration.
    for (const Fed& f : batch) Apply(f);
}

void InputState::Reset() {
    fed.clear();
    keyHeld.fill(false);
    keyDown.fill(false);
    keyUp.fill(false);
    pressed.clear();
    wheel.clear();
    fingers.clear();
    ignoredPointers.clear();
    gamepad = {0, 0};
    scripted.reset();
    stick = {};
    multiTouch = true;
    deadZone = kDefaultDeadZone;
    touch = {};
    stickSettings = {};
    uiHitTest = nullptr;
}

void InputState::Apply(const Fed& f) {
    switch (f.kind) {
        case Kind::KeyDown:
            // A down for a key already held makes no second edge. Down and up in one batch leave
            // the key not held but set both edges, so a quick press is still seen.
            if (!keyHeld[Index(f.key)]) keyHeld[Index(f.key)] = keyDown[Index(f.key)] = true;
            break;
        case Kind::KeyUp:
            if (keyHeld[Index(f.key)]) {
                keyHeld[Index(f.key)] = false;
                keyUp[Index(f.key)] = true;
            }
            break;
        case Kind::PointerDown:
            ApplyPointerDown(f.id, f.value);
            break;
        case Kind::PointerMove:
            ApplyPointerMove(f.id, f.value);
            break;
        case Kind::PointerUp:
            ApplyPointerUp(f.id, f.value);
            break;
        case Kind::Gamepad:
            // Clamped per axis, so a corner such as (1, 1) keeps its length of about 1.41 here;
            // GamepadStick brings it down to 1.
            gamepad = glm::clamp(f.value, Vector2(-1, -1), Vector2(1, 1));
            break;
        case Kind::Script:
            scripted = ClampLength(f.value, 1);
            break;
        case Kind::ClearScript:
            scripted.reset();
            break;
        case Kind::Button:
            pressed.push_back(f.name);
            break;
        case Kind::Wheel:
            wheel.push_back({f.position, f.value});
            break;
    }
}

void InputState::ApplyPointerDown(int id, const Vector2& position) {
    // A repeated down without an up in between (a backend that lost the up)
    // only moves the finger.
    if (FindHeld(id) || IsIgnored(id)) {
        ApplyPointerMove(id, position);
        return;
    }
    const bool anotherHeld =
        std::any_of(fingers.begin(), fingers.end(), [](const Finger& other) { return !other.up; });
    if (!multiTouch && anotherHeld) {
        ignoredPointers.push_back(id);
        return;
    }
    Finger finger;
    finger.id = id;
    finger.startScreenPosition = finger.lastScreenPosition = finger.screenPosition = position;
    finger.downTime = now;
    // Tested once, at the touch-down position; sliding on or off the interface later does not
    // change it. An empty std::function would throw if called, hence the check first.
    finger.startedOverUi = uiHitTest && uiHitTest(position);
    finger.down = true;
    fingers.push_back(finger);

    if (stickSettings.enabled && !stick.held && !finger.startedOverUi && InStickArea(position))
        stick = {true, id, position, {0, 0}};
    OnFingerDown.Raise(fingers.back());
}

void InputState::ApplyPointerMove(int id, const Vector2& position) {
    Finger* finger = FindHeld(id);
    if (!finger) return;
    finger->screenPosition = position;
    // The farthest distance so far, not the present one: a finger that wanders off and returns no
    // longer counts as a tap.
    finger->maxTravel =
        std::max(finger->maxTravel, glm::length(position - finger->startScreenPosition));
    // With the default radius of 0.1 and a shorter side of 1080 pixels, full tilt is 108 pixels
    // from the origin, and 54 pixels to the right gives (0.5, 0).
    if (stick.held && stick.pointer == id)
        stick.value =
            ClampLength((position - stick.origin) / (stickSettings.radius * ShorterSide()), 1);
}

void InputState::ApplyPointerUp(int id, const Vector2& position) {
    if (IsIgnored(id)) {
        std::erase(ignoredPointers, id);
        return;
    }
    Finger* finger = FindHeld(id);
    if (!finger) return;
    // Counts the last stretch of travel too. It has to come before `up` is set, since FindHeld
    // passes over lifted fingers.
    ApplyPointerMove(id, position);
    finger->up = true;
    finger->age = static_cast<float>(now - finger->downTime);
    // Frame times summed in floating point must not push a touch of exactly
    // the limit over it.
    constexpr float kTimeTolerance = 1e-4f;
    if (finger->age <= touch.tapSeconds + kTimeTolerance) {
        const float threshold = touch.swipeDistance * ShorterSide();
        // At a shorter side of 1080 pixels the default threshold is 54, so a quick touch that went
        // 80 pixels away and ended 20 from its start is neither a tap nor a swipe.
        if (finger->maxTravel < threshold)
            finger->tap = true;
        else if (glm::length(finger->SwipeScreenDelta()) >= threshold)
            finger->swipe = true;
    }
    if (stick.held && stick.pointer == id) stick = {};

    // Handlers get a copy because one that calls Reset empties `fingers`, which would leave the
    // pointer dangling before the tap and swipe notifications.
    const Finger lifted = *finger;
    OnFingerUp.Raise(lifted);
    if (lifted.tap) OnFingerTap.Raise(lifted);
    if (lifted.swipe) OnFingerSwipe.Raise(lifted);
}

// ---- queries ----

bool InputState::WasPressed(std::string_view button) const {
    return std::find(pressed.begin(), pressed.end(), button) != pressed.end();
}

Vector2 InputState::Joystick() const {
    switch (ActiveJoystickSource()) {
        case JoystickSource::Script:
            return *scripted;
        case JoystickSource::OnScreenStick:
            return stick.value;
        case JoystickSource::Gamepad:
            return GamepadStick();
        case JoystickSource::Keys:
            return KeyboardStick();
        case JoystickSource::None:
            break;
    }
    return {0, 0};
}

JoystickSource InputState::ActiveJoystickSource() const {
    if (scripted) return JoystickSource::Script;
    // A held stick wins even at its centre: the finger on it is the intent.
    if (stick.held) return JoystickSource::OnScreenStick;
    if (GamepadStick() != Vector2(0, 0)) return JoystickSource::Gamepad;
    if (KeyboardStick() != Vector2(0, 0)) return JoystickSource::Keys;
    return JoystickSource::None;
}

Vector2 InputState::KeyboardStick() const {
    auto held = [this](Key a, Key b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
    const Vector2 v(held(Key::D, Key::RightArrow) - held(Key::A, Key::LeftArrow),
                    held(Key::W, Key::UpArrow) - held(Key::S, Key::DownArrow));
    // W with D gives (1, 1), scaled to about (0.71, 0.71). Zero is returned as it is, since
    // normalising it would divide by zero.
    return v == Vector2(0, 0) ? v : glm::normalize(v);
}

Vector2 InputState::GamepadStick() const {
    const float length = glm::length(gamepad);
    // Also catches a centred stick when the dead zone is 0, where the division by `length` below
    // would be 0 / 0.
    if (length <= deadZone) return {0, 0};
    // With a dead zone of 0.2, a tilt of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5.
    const float stretched = std::min((length - deadZone) / (1 - deadZone), 1.0f);
    return gamepad * (stretched / length);
}

// ---- settings ----

void InputState::SetGamepadDeadZone(float value) {
    // The upper limit keeps `1 - deadZone`, the divisor in GamepadStick, away from zero.
    deadZone = std::clamp(value, 0.0f, 0.95f);
}

void InputState::SetOnScreenStick(const OnScreenStickSettings& value) {
    stickSettings = value;
    stickSettings.radius = std::max(stickSettings.radius, 1e-3f);
    if (!stickSettings.enabled) stick = {};
}

// ---- helpers ----

Finger* InputState::FindHeld(int id) {
    // An up and a new down with one id in the same batch leave two entries; only the one not
    // lifted matches.
    for (Finger& f : fingers)
        if (f.id == id && !f.up) return &f;
    return nullptr;
}

bool InputState::IsIgnored(int id) const {
    return std::find(ignoredPointers.begin(), ignoredPointers.end(), id) != ignoredPointers.end();
}

float InputState::ShorterSide() const {
    return static_cast<float>(std::min(Screen::Width(), Screen::Height()));
}

bool InputState::InStickArea(const Vector2& position) const {
    const Vector2 fraction(position.x / static_cast<float>(Screen::Width()),
                           position.y / static_cast<float>(Screen::Height()));
    return stickSettings.area.Contains(fraction);
}

}  // namespace Platform
