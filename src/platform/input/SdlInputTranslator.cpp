/*
 * Turns SDL events into input fed to an InputState and into signals about the window and the
 * application. Translate dispatches one event: keys, mouse, touches and controllers go to a
 * handler that feeds `input`, while quit, pause, resume and resize come back as a WindowSignal for
 * the caller to act on. The translator remembers which keys, mouse button and touches are held and
 * how far the pads are tilted, so that ReleaseAll can let go of them without waiting for release
 * events. Positions are converted from SDL's top-left origin to pixels counted from the
 * bottom-left.
 */
#include "platform/input/SdlInputTranslator.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Platform {

namespace {

SDL_GameController* AsController(void* handle) {
    return static_cast<SDL_GameController*>(handle);
}

float Axis(Sint16 value) {
    // A Sint16 goes down to -32768 but up to 32767, so the clamp keeps both ends within [-1, 1].
    return std::clamp(static_cast<float>(value) / SdlInputTranslator::kAxisMax, -1.0f, 1.0f);
}

}  // namespace

SdlInputTranslator::SdlInputTranslator(InputState& input) : input(input) {}

SdlInputTranslator::~SdlInputTranslator() {
    for (Controller& c : controllers) SDL_GameControllerClose(AsController(c.handle));
}

// Scancodes are where the key sits, not what it prints: WASD steers from the
// same place on every keyboard layout.
std::optional<Key> SdlInputTranslator::KeyFromScancode(int scancode) {
    // Relies on SDL's scancodes and Key listing each run in the same order without gaps:
    // SDL_SCANCODE_D is 3 past SDL_SCANCODE_A, so it gives Key::D. A key inserted into the middle
    // of a run in Key would shift the ones after it.
    const auto offset = [](int code, int first, Key firstKey) {
        return static_cast<Key>(static_cast<int>(firstKey) + code - first);
    };
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return offset(scancode, SDL_SCANCODE_A, Key::A);
    // SDL puts 0 after 9 while Key puts Alpha0 before Alpha1, so 0 is left to the switch below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return offset(scancode, SDL_SCANCODE_1, Key::Alpha1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return offset(scancode, SDL_SCANCODE_F1, Key::F1);
    switch (scancode) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        default:
            return std::nullopt;
    }
}

WindowSignal SdlInputTranslator::Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return WindowSignal::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            return WindowSignal::ApplicationPause;
        case SDL_APP_DIDENTERFOREGROUND:
            return WindowSignal::ApplicationResume;
        case SDL_WINDOWEVENT:
            return OnWindow(event);
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            // Auto-repeat is dropped before OnKey, so holding Space does not press the done button
            // again and again.
            if (down && event.key.repeat) return WindowSignal::None;
            OnKey(event, down);
            // Escape is fed as a key like any other and also asks for a pause toggle, on the press
            // but not on the release.
            return down && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE
                       ? WindowSignal::TogglePause
                       : WindowSignal::None;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            OnMouse(event);
            return WindowSignal::None;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            OnTouch(event);
            return WindowSignal::None;
        case SDL_CONTROLLERDEVICEADDED:
            OnControllerAdded(event.cdevice.which);
            return WindowSignal::None;
        case SDL_CONTROLLERDEVICEREMOVED:
            OnControllerRemoved(event.cdevice.which);
            return WindowSignal::None;
        case SDL_CONTROLLERBUTTONDOWN:
            return OnControllerButton(event);
        case SDL_CONTROLLERAXISMOTION:
            OnControllerAxis(event);
            return WindowSignal::None;
        default:
            return WindowSignal::None;
    }
}

// ---- keyboard ----

void SdlInputTranslator::OnKey(const SDL_Event& event, bool down) {
    const auto key = KeyFromScancode(event.key.keysym.scancode);
    if (!key) return;
    if (!down) {
        ReleaseKey(*key);
        return;
    }
    // Return and the keypad's Enter map to one Key, so it can go down twice; ReleaseAll needs it
    // listed once.
    if (std::find(heldKeys.begin(), heldKeys.end(), *key) == heldKeys.end())
        heldKeys.push_back(*key);
    input.KeyDown(*key);
    if (*key == Key::Space || *key == Key::Return) input.PressButton(std::string(kDoneButton));
}

void SdlInputTranslator::ReleaseKey(Key key) {
    std::erase(heldKeys, key);
    input.KeyUp(key);
}

// ---- game controllers ----

void SdlInputTranslator::OnControllerAdded(int deviceIndex) {
    // The added event carries a device index, which is good for opening; later events name the
    // controller by its instance id, so that is what gets stored.
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        Log::Error(std::string("game controller ") + std::to_string(deviceIndex) +
                   " cannot be opened: " + SDL_GetError());
        return;
    }
    const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    // SDL announces the controllers present at start-up as added as well;
    // one opened twice would be closed only once.
    for (const Controller& c : controllers)
        if (c.instance == instance) {
            // SDL counts the opens of one device, so this close undoes just the second open and
            // the stored handle stays usable.
            SDL_GameControllerClose(handle);
            return;
        }
    controllers.push_back({instance, handle, {0, 0}});
    const char* name = SDL_GameControllerName(handle);
    Log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

void SdlInputTranslator::OnControllerRemoved(std::int32_t instance) {
    const auto it =
        std::find_if(controllers.begin(), controllers.end(),
                     [instance](const Controller& c) { return c.instance == instance; });
    if (it == controllers.end()) return;
    SDL_GameControllerClose(AsController(it->handle));
    controllers.erase(it);
    // A pad pulled out mid-tilt must not keep the character walking.
    if (steeringController == instance) {
        steeringController = -1;
        input.SetGamepadStick({0, 0});
    }
}

WindowSignal SdlInputTranslator::OnControllerButton(const SDL_Event& event) {
    switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
            // Done in a level; the focused button while a popup takes the pad.
            input.PressButton(std::string(kDoneButton));
            input.PressButton(UiSystem::kSubmitButton);
            return WindowSignal::None;
        case SDL_CONTROLLER_BUTTON_B:
            input.PressButton(UiSystem::kCancelButton);
            return WindowSignal::None;
        case SDL_CONTROLLER_BUTTON_START:
            return WindowSignal::TogglePause;
        default:
            return WindowSignal::None;
    }
}

void SdlInputTranslator::OnControllerAxis(const SDL_Event& event) {
    const auto axis = event.caxis.axis;
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    const auto it = std::find_if(controllers.begin(), controllers.end(), [&](const Controller& c) {
        return c.instance == event.caxis.which;
    });
    if (it == controllers.end()) return;
    // SDL's y grows downwards; the game's forward is up.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        it->stick.x = Axis(event.caxis.value);
    else
        it->stick.y = -Axis(event.caxis.value);
    // With two pads in reach the one that moved last steers; a resting
    // pad's centred stick does not hold the other back.
    const float deadZone = input.GamepadDeadZone();
    // The steering pad passes even inside the dead zone, so its return to centre reaches the game.
    // At a dead zone of 0.2 another pad tilted to 0.1 is ignored, and at 0.3 it takes over.
    if (steeringController != it->instance && glm::length(it->stick) <= deadZone) return;
    steeringController = it->instance;
    // Both axes are fed at once although an event brings one; the other comes from the pad's
    // stored `stick`. After x = 0.6, an event that sets y to 0.3 feeds (0.6, 0.3).
    input.SetGamepadStick(it->stick);
}

// ---- mouse and touch ----

Vector2 SdlInputTranslator::MousePixels(std::uint32_t windowId, int x, int y) const {
    // Window coordinates are points from the top-left; the screen counts
    // drawable pixels from the bottom-left, which differ on a HiDPI display.
    float scaleX = 1, scaleY = 1;
    if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            scaleX = static_cast<float>(Screen::Width()) / static_cast<float>(w);
            scaleY = static_cast<float>(Screen::Height()) / static_cast<float>(h);
        }
    }
    // For an 800 by 600 window drawn at 1600 by 1200, a click at (100, 50) becomes (200, 1200 - 50
    // * 2) = (200, 1100).
    return {static_cast<float>(x) * scaleX,
            static_cast<float>(Screen::Height()) - static_cast<float>(y) * scaleY};
}

// Button and motion events begin with the same fields, so `which` can be read through
// `event.button` for both.
void SdlInputTranslator::OnMouse(const SDL_Event& event) {
    // SDL mirrors touches as mouse events too; the touch itself is the pointer.
    if (event.button.which == SDL_TOUCH_MOUSEID) return;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT || mouseHeld) return;
            mouseHeld = true;
            mousePosition = MousePixels(event.button.windowID, event.button.x, event.button.y);
            input.PointerDown(Input::MouseId, mousePosition);
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !mouseHeld) return;
            mouseHeld = false;
            mousePosition = MousePixels(event.button.windowID, event.button.x, event.button.y);
            input.PointerUp(Input::MouseId, mousePosition);
            return;
        default:
            // The pointer exists while the button is down, so hovering is not fed. The position is
            // kept because ReleaseAll lifts the pointer there.
            if (!mouseHeld) return;
            mousePosition = MousePixels(event.motion.windowID, event.motion.x, event.motion.y);
            input.PointerMove(Input::MouseId, mousePosition);
            return;
    }
}

SdlInputTranslator::Touch* SdlInputTranslator::TouchOf(std::int64_t touch, std::int64_t finger,
                                                       bool create) {
    for (Touch& t : touches)
        if (t.touch == touch && t.finger == finger) return &t;
    // A move or lift of an unlisted finger, such as one that ReleaseAll has already lifted, gets
    // no entry and is dropped by OnTouch.
    if (!create) return nullptr;
    // SDL's finger ids are large and arbitrary; pointers are the smallest
    // free number, so the game's ids stay small and never meet the mouse's.
    int pointer = 0;
    // With pointers 0 and 2 in use the next touch gets 1, and a number is free again once its
    // touch lifts.
    while (std::any_of(touches.begin(), touches.end(),
                       [pointer](const Touch& t) { return t.pointer == pointer; }))
        ++pointer;
    touches.push_back({touch, finger, pointer, {0, 0}});
    return &touches.back();
}

void SdlInputTranslator::OnTouch(const SDL_Event& event) {
    const auto& f = event.tfinger;
    // Only a touch-down may create an entry. On a 1000 by 800 screen, SDL's (0.25, 0.25) then
    // becomes (250, 600).
    Touch* t = TouchOf(f.touchId, f.fingerId, event.type == SDL_FINGERDOWN);
    if (!t) return;
    // Touches come normalised to the window, y down.
    t->position = {f.x * static_cast<float>(Screen::Width()),
                   (1.0f - f.y) * static_cast<float>(Screen::Height())};
    if (event.type == SDL_FINGERDOWN) {
        input.PointerDown(t->pointer, t->position);
    } else if (event.type == SDL_FINGERMOTION) {
        input.PointerMove(t->pointer, t->position);
    } else {
        input.PointerUp(t->pointer, t->position);
        // Copied out because `t` points into the vector being erased from, whose elements shift
        // during the erase.
        const int pointer = t->pointer;
        std::erase_if(touches, [pointer](const Touch& other) { return other.pointer == pointer; });
    }
}

// ---- the window and the application ----

WindowSignal SdlInputTranslator::OnWindow(const SDL_Event& event) {
    // Minimising can also take the focus away, so the caller may see ApplicationPause several
    // times in a row, and likewise ApplicationResume.
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return WindowSignal::Quit;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            return WindowSignal::ApplicationPause;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            return WindowSignal::ApplicationResume;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return WindowSignal::Resized;
        default:
            return WindowSignal::None;
    }
}

// What is held is let go through the normal feed, so it takes effect at the next BeginFrame. Real
// release events that arrive afterwards change nothing: a second KeyUp finds the key not held, and
// the mouse and touch handlers no longer know the pointer.
void SdlInputTranslator::ReleaseAll() {
    // Walks a copy, because ReleaseKey erases from `heldKeys`.
    for (const Key key : std::vector<Key>(heldKeys)) ReleaseKey(key);
    if (mouseHeld) {
        mouseHeld = false;
        input.PointerUp(Input::MouseId, mousePosition);
    }
    // No lift position is known, so each pointer goes up where it was last seen.
    for (const Touch& t : touches) input.PointerUp(t.pointer, t.position);
    touches.clear();
    // The pads stay open, but their stored tilt is zeroed; otherwise a later event for one axis
    // would feed the other axis's old value again.
    for (Controller& c : controllers) c.stick = {0, 0};
    if (steeringController >= 0) input.SetGamepadStick({0, 0});
    steeringController = -1;
}

}  // namespace Platform
