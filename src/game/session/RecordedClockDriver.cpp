#include "game/session/RecordedClockDriver.hpp"

#include <utility>

#include "game/session/ScriptPlayer.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Lurkwood::Session {

RecordedClockDriver::RecordedClockDriver(Platform::Engine& engine, const ScriptPlayer& script,
                                         std::vector<float> levelFrameTimes)
    : engine(engine), script(script), times(std::move(levelFrameTimes)) {}

void RecordedClockDriver::StepFrame() {
    // The level appears in the frame that swaps in the game scene, so that
    // frame is the level's first, known before it is stepped.
    const bool levelFrame = script.Started() || engine.Scenes().ActivatesNextFrame();
    float dt = Platform::HeadlessDriver::kDefaultFrameTime;
    if (levelFrame && next < times.size()) dt = times[next++];
    engine.Step(dt);
}

bool RecordedClockDriver::QuitRequested() const {
    return Platform::QuitSignal::Requested();
}

}  // namespace Lurkwood::Session
