#pragma once
// Turns the window's SDL events into the engine's input: the keyboard, the
// mouse and touches as pointers, and game controllers through SDL's
// game-controller API (left stick, A for Done, Start for pause), opened and
// closed as they are plugged in and out. Whatever the device, the game gets
// one joystick: the InputState picks among the on-screen stick, the gamepad
// and the keys.
//
// Events that are about the application rather than the player (quit, the
// pause key, focus and minimising, a new size) come back as a WindowSignal
// for the window loop to act on. SDL stays inside src/platform: callers above
// it get here through the window driver.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/input/InputState.hpp"
#include "platform/input/Key.hpp"
#include "platform/math/Math.hpp"

union SDL_Event;

namespace Platform {

enum class WindowSignal : std::uint8_t {
    None,
    Quit,               // window closed, SDL_QUIT (also Ctrl+C) or the system ending the app
    TogglePause,        // Escape or a gamepad's Start
    ApplicationPause,   // focus lost, minimised, sent to the background
    ApplicationResume,  // focus back, restored, back in the foreground
    Resized,            // the drawable changed size
};

class SdlInputTranslator {
public:
    // The in-level buttons the devices press.
    static constexpr std::string_view kDoneButton = "done";
    // Full tilt of SDL's axis range.
    static constexpr float kAxisMax = 32767.0f;

    explicit SdlInputTranslator(InputState& input);
    ~SdlInputTranslator();
    SdlInputTranslator(const SdlInputTranslator&) = delete;
    SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

    WindowSignal Translate(const SDL_Event& event);

    // Lets go of every held key, pointer and stick, as the devices would
    // have if the window had kept its focus: nothing walks on by itself
    // while the player is away.
    void ReleaseAll();

    std::size_t OpenControllers() const { return controllers.size(); }

    // SDL scancodes of the keys the game knows; the rest are not reported.
    static std::optional<Key> KeyFromScancode(int scancode);

private:
    struct Controller {
        std::int32_t instance = -1;
        void* handle = nullptr;  // an SDL_GameController
        Vector2 stick{0, 0};
    };
    struct Touch {
        std::int64_t touch = 0;
        std::int64_t finger = 0;
        int pointer = 0;
        Vector2 position{0, 0};
    };

    void OnKey(const SDL_Event& event, bool down);
    void OnControllerAdded(int deviceIndex);
    void OnControllerRemoved(std::int32_t instance);
    WindowSignal OnControllerButton(const SDL_Event& event);
    void OnControllerAxis(const SDL_Event& event);
    void OnMouse(const SDL_Event& event);
    void OnTouch(const SDL_Event& event);
    WindowSignal OnWindow(const SDL_Event& event);
    Vector2 MousePixels(std::uint32_t windowId, int x, int y) const;
    Touch* TouchOf(std::int64_t touch, std::int64_t finger, bool create);
    void ReleaseKey(Key key);

    InputState& input;
    std::vector<Controller> controllers;
    std::int32_t steeringController = -1;  // the last one whose stick moved
    std::vector<Touch> touches;
    std::vector<Key> heldKeys;
    bool mouseHeld = false;
    Vector2 mousePosition{0, 0};
};

}  // namespace Platform
