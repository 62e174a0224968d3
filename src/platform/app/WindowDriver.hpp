#pragma once
// Runs the engine in a window in real time: each loop turn reads the
// devices, steps the game by the real time the last turn took, draws and
// shows the frame, and holds a steady 60 Hz (the display's VSync, with a
// sleep to the frame's deadline where VSync does not wait, as offscreen).
//
// The application's own states come from the window's events:
// - Escape or a gamepad's Start pauses the game (frames are drawn, the game
//   does not step) and resumes it;
// - focus loss, minimising or going to the background is an application
//   pause: the engine's components are told (OnApplicationPause(true)), the
//   devices let go and the game stops until the window is back (false);
// - a window close, SDL_QUIT or SIGINT/SIGTERM is a quit request: the
//   devices let go and no frame is stepped after it. The game that runs the
//   driver answers it as it answers any frame driver's (the application
//   pause, so that it saves, then its shutdown in order).
#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/app/IFrameDriver.hpp"
#include "platform/app/IFrameSink.hpp"
#include "platform/input/SdlInputTranslator.hpp"
#include "platform/scene/Engine.hpp"

namespace Platform {

struct WindowLoopSettings {
    double targetFrameSeconds = 1.0 / 60.0;
    // A frame that took longer (a stall, the window dragged) steps the game
    // by this much at most, so nothing jumps or tunnels after it.
    float maxFrameSeconds = 0.1f;
    // Every frame steps by exactly this, as fast as it goes: scripted
    // pictures that must come out the same on every machine.
    std::optional<float> fixedFrameSeconds;
};

class WindowDriver final : public IFrameDriver {
public:
    // Starts SDL's video, events and game controllers (reference counted, so
    // a window made before or after shares them).
    WindowDriver(Engine& engine, IFrameSink& sink, WindowLoopSettings settings = {});
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    // One loop turn; returns false once the loop is to end (a quit came),
    // and from then on does nothing.
    bool Frame();

    void StepFrame() override { Frame(); }
    // A quit came through the window, or SIGINT/SIGTERM.
    bool QuitRequested() const override;
    bool Paused() const { return paused; }
    bool ApplicationPaused() const { return applicationPaused; }
    std::uint64_t SteppedFrames() const { return stepped; }
    // The real seconds the last stepped frame advanced the game by.
    float LastFrameSeconds() const { return lastFrameSeconds; }
    SdlInputTranslator& Translator() { return translator; }

private:
    void PollEvents();
    void Handle(WindowSignal signal);
    void SetApplicationPaused(bool value);
    float MeasureFrame();
    void Pace(bool presentWaited);

    Engine& engine;
    IFrameSink& sink;
    WindowLoopSettings settings;
    SdlInputTranslator translator;
    bool sdlStarted = false;
    bool quit = false;
    bool paused = false;
    bool applicationPaused = false;
    bool firstFrameShown = false;
    std::uint64_t stepped = 0;
    float lastFrameSeconds = 0;
    std::optional<std::chrono::steady_clock::time_point> lastStep;
    std::optional<std::chrono::steady_clock::time_point> deadline;
};

}  // namespace Platform
