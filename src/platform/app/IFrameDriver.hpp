#pragma once
// What drives a booted game frame by frame: the headless driver at a fixed
// frame time, a window loop in real time (events in, step, draw, present).
// The game's boot runs the same frames through either.
namespace Platform {

class IFrameDriver {
public:
    virtual ~IFrameDriver() = default;
    // One whole frame: feed what happened since the last one, step the
    // engine, show the result.
    virtual void StepFrame() = 0;
    // The user or the system asked to end the program: a window closed,
    // SIGINT, SIGTERM.
    virtual bool QuitRequested() const = 0;
};

}  // namespace Platform
