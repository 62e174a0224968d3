#pragma once
// Steps a level run's frames in place of the headless fixed-time loop: the
// window's real-time loop plays the same booted level this way.
namespace Platform {
class Engine;
}

namespace Lurkwood::Session {

class IRunLoop {
public:
    virtual ~IRunLoop() = default;
    // The run's engine, its level built, before the first frame.
    virtual void Begin(Platform::Engine& engine) = 0;
    // One frame; false once the player has quit (the loop has already told
    // the game of the application pause by then).
    virtual bool StepFrame() = 0;
    // The run is over; the engine still exists.
    virtual void End() = 0;
};

}  // namespace Lurkwood::Session
