/*
 * Picks each frame's time step from one of two recorded lists and steps the engine with it. Launch
 * frames use up the launch list; from the frame that activates the game scene on, the level list
 * is used. Each list has its own cursor, and a frame past the end of its list gets the default
 * time.
 */
#include "game/session/RecordedClockDriver.hpp"

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "game/session/ScriptPlayer.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Lurkwood::Session {

RecordedClockDriver::RecordedClockDriver(Platform::Engine& engine, const ScriptPlayer& script,
                                         std::vector<float> levelFrameTimes,
                                         std::vector<float> bootFrameTimes,
                                         std::function<bool()> awaitingServices)
    : engine(engine),
      script(script),
      times(std::move(levelFrameTimes)),
      bootTimes(std::move(bootFrameTimes)),
      awaitingServices(std::move(awaitingServices)) {}

void RecordedClockDriver::StepFrame() {
    // The level appears in the frame that swaps in the game scene, so that
    // frame is the level's first, known before it is stepped.
    const bool levelFrame = script.Started() || engine.Scenes().ActivatesNextFrame();
    float dt = Platform::HeadlessDriver::kDefaultFrameTime;
    if (levelFrame) {
        // Checked once, on the first level frame: with 40 launch times and a level that appears
        // after 35 launch frames, the warning reports 35 against 40.
        if (!bootChecked && !bootTimes.empty() && bootNext != bootTimes.size())
            Platform::Log::Warning("replay: the launch took " + std::to_string(bootNext) +
                                   " frames where the recorded play's took " +
                                   std::to_string(bootTimes.size()) +
                                   "; its clocks differ from the play's");
        bootChecked = true;
        if (next < times.size()) dt = times[next++];
    } else if (bootNext < bootTimes.size()) {
        dt = bootTimes[bootNext++];
        // Sleeping before the step gives service threads the frame's recorded duration to answer
        // in.
        if (awaitingServices && awaitingServices())
            std::this_thread::sleep_for(std::chrono::duration<double>(dt));
    }
    engine.Step(dt);
}

bool RecordedClockDriver::Played() const {
    // With no level times, next stays 0, so the launch times must run out first; with both lists
    // empty this holds from the start.
    return next >= times.size() && (next > 0 || bootNext >= bootTimes.size());
}

bool RecordedClockDriver::QuitRequested() const {
    return (quitWhenPlayed && Played()) || Platform::QuitSignal::Requested();
}

}  // namespace Lurkwood::Session
