/*
 * Feeds scripted joystick moves, button clicks and presses to the game from a listener on the
 * engine's input-feed event. The first feed that finds the level ready fixes the time and frame
 * from which level time is counted. From then on each feed plays the events that have come due and
 * moves a cursor past them. Clicks go through the current UI system, and those that press no
 * button are kept as misses and logged.
 */
#include "game/session/ScriptPlayer.hpp"

#include <fmt/format.h>

#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Lurkwood::Session {

namespace {
// Frame times are floats summed into a double: t = 0.5 must still land on
// the 30th frame.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

ScriptPlayer::ScriptPlayer(Platform::Engine& engine, InputScript script,
                           std::function<bool()> levelReady)
    : engine(engine), script(std::move(script)), levelReady(std::move(levelReady)) {
    engine.OnFeedInput += Platform::Listener<>(this, "ScriptPlayer", [this] { Feed(); });
}

ScriptPlayer::~ScriptPlayer() {
    // The listener captures a raw this, so it must not outlive the player.
    engine.OnFeedInput.RemoveOwner(this);
}

double ScriptPlayer::LevelTime() const {
    return started ? engine.Clock().gameTime - firstFrameGameTime : 0;
}

std::uint64_t ScriptPlayer::LevelFrames() const {
    // The + 1 counts the current frame too: a first frame of 10 and a clock at 12 give 3.
    return started ? engine.Clock().frameCount - firstFrame + 1 : 0;
}

void ScriptPlayer::Feed() {
    if (!started) {
        if (levelReady && !levelReady()) return;
        started = true;
        firstFrameGameTime = engine.Clock().gameTime;
        firstFrame = engine.Clock().frameCount;
    }
    const double now = LevelTime();
    const auto& events = script.Events();
    // Stops at the first event not yet due, so events play strictly in script order and several
    // due ones go out in one frame.
    for (; next < events.size() && events[next].t <= now + kTimeTolerance; ++next) {
        const ScriptEvent& event = events[next];
        if (event.joystick)
            Platform::Input::SetScriptedJoystick(*event.joystick);
        else if (!event.click.empty())
            Click(event);
        else
            Platform::Input::PressButton(event.press);
    }
}

void ScriptPlayer::Click(const ScriptEvent& event) {
    Platform::UiSystem* ui = Platform::UiSystem::Current();
    if (ui) ui->Refresh();
    Platform::Button* button = ui ? ui->FindButton(event.click) : nullptr;
    if (button && button->Press()) return;
    misses.push_back({event.t, event.click});
    Platform::Log::Error("script click at t=" + fmt::format("{:.3f}", event.t) + ": no button '" +
                         event.click + "' a pointer can reach");
}

}  // namespace Lurkwood::Session
