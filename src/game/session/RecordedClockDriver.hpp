#pragma once
// Steps a recorded play again: the boot at the fixed headless frame time, for
// however many frames the launch takes on this machine, then the level's
// frames at the real times the recording measured, from the level's first
// frame on; frames past the recording take the fixed time again. The boot
// waits on services that answer in wall-clock time, so its frames are not
// the recording's to give; the level's are.
#include <cstddef>
#include <vector>

#include "platform/app/IFrameDriver.hpp"

namespace Platform {
class Engine;
}

namespace Lurkwood::Session {

class ScriptPlayer;

class RecordedClockDriver final : public Platform::IFrameDriver {
public:
    RecordedClockDriver(Platform::Engine& engine, const ScriptPlayer& script,
                        std::vector<float> levelFrameTimes);

    void StepFrame() override;
    bool QuitRequested() const override;

    std::size_t RecordedFramesStepped() const { return next; }

private:
    Platform::Engine& engine;
    const ScriptPlayer& script;
    std::vector<float> times;
    std::size_t next = 0;
};

}  // namespace Lurkwood::Session
