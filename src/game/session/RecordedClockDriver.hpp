#pragma once
// Steps a recorded play again: the level's frames at the real times the
// recording measured, from the level's first frame on; frames past the
// recording take the fixed headless time. The launch's frames take the
// recorded launch times when the recording has them (else the fixed time,
// for however many frames the launch takes on this machine).
//
// The launch waits on outside services that answer on their own threads. A
// recording that carries its launch is stepped in the wall-clock time it
// took while `awaitingServices` holds, so that those answers land in the
// frames they landed in during the play; after that, as fast as it goes.
// A launch that still took another number of frames is logged: the replay's
// clocks then differ from the play's.
#include <cstddef>
#include <functional>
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
                        std::vector<float> levelFrameTimes, std::vector<float> bootFrameTimes = {},
                        std::function<bool()> awaitingServices = {});

    void StepFrame() override;
    bool QuitRequested() const override;

    std::size_t RecordedFramesStepped() const { return next; }
    // Every recorded frame has been stepped.
    bool Played() const;
    // A quit is requested once every recorded frame has been stepped: the
    // recorded play ended so.
    void QuitWhenPlayed() { quitWhenPlayed = true; }

private:
    Platform::Engine& engine;
    const ScriptPlayer& script;
    std::vector<float> times;
    std::vector<float> bootTimes;
    std::function<bool()> awaitingServices;
    std::size_t next = 0;
    std::size_t bootNext = 0;
    bool bootChecked = false;
    bool quitWhenPlayed = false;
};

}  // namespace Lurkwood::Session
