#include "platform/app/WindowDriver.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <thread>

#include "platform/app/HeadlessDriver.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"

namespace Platform {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
// While minimised the loop waits for events instead of spinning.
constexpr int kMinimisedWaitMs = 100;
// A frame far behind its deadline starts a new schedule rather than racing
// to catch up with frames that are gone.
constexpr double kMaxLagFrames = 2;
// A Present that took this much of a frame waited for the display's refresh.
constexpr double kVsyncWaitFraction = 0.25;
constexpr double kMinFrameSeconds = 1e-4;

}  // namespace

WindowDriver::WindowDriver(Engine& engine, IFrameSink& sink, WindowLoopSettings settings)
    : engine(engine), sink(sink), settings(settings), translator(Input::Current()) {
    if (SDL_InitSubSystem(kSubsystems) == 0)
        sdlStarted = true;
    else
        Log::Error(std::string("SDL cannot start its video and controllers: ") + SDL_GetError());
}

WindowDriver::~WindowDriver() {
    if (sdlStarted) SDL_QuitSubSystem(kSubsystems);
}

bool WindowDriver::QuitRequested() const {
    return quit || QuitSignal::Requested();
}

bool WindowDriver::Frame() {
    if (quit) return false;
    const auto start = std::chrono::steady_clock::now();
    PollEvents();
    if (QuitSignal::Requested()) Handle(WindowSignal::Quit);
    if (quit) return false;
    if (!paused && !applicationPaused) {
        const float dt = MeasureFrame();
        engine.Step(dt);
        lastFrameSeconds = dt;
        ++stepped;
    } else {
        // The time away is not the game's: the next frame measures from now.
        lastStep.reset();
    }
    bool presentWaited = false;
    if (!applicationPaused) {
        sink.Render();
        const auto before = std::chrono::steady_clock::now();
        sink.Worked(std::chrono::duration<double>(before - start).count());
        sink.Present();
        const auto shown = std::chrono::steady_clock::now();
        presentWaited = std::chrono::duration<double>(shown - before).count() >
                        settings.targetFrameSeconds * kVsyncWaitFraction;
        if (!firstFrameShown) {
            firstFrameShown = true;
            // On the system's monotonic clock, which the process that
            // launched this one reads too: launch times are measured by it.
            const double at = std::chrono::duration<double>(shown.time_since_epoch()).count();
            Log::Info("first frame shown at " + std::to_string(at) + " s (monotonic)");
        }
    }
    Pace(presentWaited);
    return true;
}

void WindowDriver::PollEvents() {
    SDL_Event event;
    if (applicationPaused && !settings.fixedFrameSeconds) {
        if (SDL_WaitEventTimeout(&event, kMinimisedWaitMs)) Handle(translator.Translate(event));
    }
    while (SDL_PollEvent(&event)) Handle(translator.Translate(event));
}

void WindowDriver::Handle(WindowSignal signal) {
    switch (signal) {
        case WindowSignal::None:
            return;
        case WindowSignal::Quit:
            translator.ReleaseAll();
            quit = true;
            return;
        case WindowSignal::TogglePause:
            if (applicationPaused) return;
            paused = !paused;
            Log::Info(paused ? "game paused" : "game resumed");
            return;
        case WindowSignal::ApplicationPause:
            SetApplicationPaused(true);
            return;
        case WindowSignal::ApplicationResume:
            SetApplicationPaused(false);
            return;
        case WindowSignal::Resized:
            sink.Resized();
            return;
    }
}

void WindowDriver::SetApplicationPaused(bool value) {
    // Focus loss and minimising often come together: the game hears once.
    if (applicationPaused == value) return;
    applicationPaused = value;
    if (value) translator.ReleaseAll();
    engine.SendApplicationPause(value);
}

float WindowDriver::MeasureFrame() {
    if (settings.fixedFrameSeconds) return *settings.fixedFrameSeconds;
    const auto now = std::chrono::steady_clock::now();
    const double measured = lastStep ? std::chrono::duration<double>(now - *lastStep).count()
                                     : settings.targetFrameSeconds;
    lastStep = now;
    // Never a frame of no time: two frames at one level time could not be
    // told apart by a recording, and a script refuses a frame time of zero.
    return static_cast<float>(
        std::clamp(measured, kMinFrameSeconds, double(settings.maxFrameSeconds)));
}

void WindowDriver::Pace(bool presentWaited) {
    if (settings.fixedFrameSeconds) return;
    const auto now = std::chrono::steady_clock::now();
    // A display that holds frames to its refresh paces the loop itself; a
    // sleep on top would miss the next refresh and halve the rate.
    if (presentWaited) {
        deadline = now;
        return;
    }
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(settings.targetFrameSeconds));
    if (!deadline || now - *deadline > frame * kMaxLagFrames) deadline = now;
    *deadline += frame;
    if (now < *deadline) std::this_thread::sleep_until(*deadline);
}

}  // namespace Platform
