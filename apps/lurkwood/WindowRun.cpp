#include "WindowRun.hpp"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "game/session/InputScript.hpp"
#include "game/session/LevelRun.hpp"
#include "game/session/RunReport.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/app/WindowDriver.hpp"
#include "platform/app/WindowFrames.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"

namespace Lurkwood {

namespace {

using Session::kExitBadRun;
using Session::kExitNoOutcome;
using Session::kExitOutcome;

bool HasDisplay() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// SDL_VIDEODRIVER, when set, is the user's choice; a picture can always be
// drawn offscreen, a play needs someone to see it.
bool ChooseVideoDriver(bool screenshot, std::ostream& err) {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if ((chosen && *chosen) || HasDisplay()) return true;
    if (screenshot) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return true;
    }
    err << "lurkwood: no display to open a window on ($DISPLAY and $WAYLAND_DISPLAY are not "
           "set); run with --headless, or set SDL_VIDEODRIVER=offscreen\n";
    return false;
}

// A person's play differs from the last one; a picture is the same on every
// machine. Kept below 2^32 so that any reader of the report takes it whole.
std::uint64_t ChooseSeed(const WindowCommand& command, bool screenshot) {
    if (command.level.seed) return *command.level.seed;
    if (screenshot) return Session::kDefaultSeed;
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(ticks) % 4294967291u;
}

// The window's frames: the loop that reads the devices, steps the game in
// real time and draws into the window.
class WindowFrameDriver final : public Platform::IFrameDriver {
public:
    WindowFrameDriver(Platform::Window& window, Platform::Renderer& renderer,
                      Platform::Engine& engine, Platform::WindowLoopSettings settings)
        : frames(window, renderer, engine), loop(engine, frames, settings) {}

    void StepFrame() override { loop.StepFrame(); }
    bool QuitRequested() const override { return loop.QuitRequested(); }

private:
    Platform::WindowFrames frames;
    Platform::WindowDriver loop;
};

}  // namespace

int RunWindowCommand(const WindowCommand& command, std::ostream& out, std::ostream& err) {
    const bool screenshot = !command.screenshotFile.empty();
    if (!ChooseVideoDriver(screenshot, err)) return kExitBadRun;

    Session::RunOptions options;
    options.assetRoot = command.level.assetRoot;
    options.dataDir = command.level.dataDir;
    options.levelId = command.level.levelId;
    options.maxSeconds = command.level.maxSeconds;
    options.realAnalytics = command.level.realAnalytics;
    options.record = !command.level.recordFile.empty();
    options.watchLevel = command.watch;
    // A person sees the advertising the game shows, and closes it; a picture
    // is the same on every machine, which a network on the wall clock is not.
    options.adNetwork = !screenshot;
    options.adsClosedByPlayer = true;
    // A person plays on through the screens until the window closes; a
    // script ends its run as a headless one does.
    options.untilQuit = !screenshot && command.level.inputFile.empty();
    options.seed = ChooseSeed(command, screenshot);
    Platform::Log::Info("seed " + std::to_string(options.seed) + " (a replay with --seed " +
                        std::to_string(options.seed) + " draws the same)");
    Platform::WindowLoopSettings loopSettings;
    if (screenshot) {
        // The same picture on every machine: frames as a headless run steps them.
        loopSettings.fixedFrameSeconds = Platform::HeadlessDriver::kDefaultFrameTime;
        options.maxFrames = command.frames;
    }

    Session::RunResult result;
    try {
        if (!command.level.inputFile.empty())
            options.script = Session::InputScript::Load(command.level.inputFile);
        Platform::WindowOptions windowOptions;
        windowOptions.title = "Lurkwood";
        windowOptions.hidden = screenshot;
        Platform::Window window(windowOptions);
        Platform::Renderer renderer(Platform::Renderer::ForWindow(window, command.quality));
        // A picture is the same on every machine, which a scale following
        // the frame times is not.
        renderer.SetRenderScale(screenshot && command.renderScale.automatic
                                    ? Platform::RenderScale::Fixed(1)
                                    : command.renderScale);
        options.frameDriver = [&](Platform::Engine& engine) {
            return std::make_unique<WindowFrameDriver>(window, renderer, engine, loopSettings);
        };
        result = Session::RunLevel(options);
        if (screenshot) {
            if (result.endedBy != Session::EndReason::FrameLimit)
                throw Session::SessionError("the level ended before frame " +
                                            std::to_string(command.frames) +
                                            "; no screenshot written");
            // The last frame's picture stays in the renderer after the run.
            renderer.Screenshot(command.screenshotFile);
        }
        if (!command.level.reportFile.empty())
            Session::WriteReport(command.level.reportFile, Session::ReportJson(result));
        if (result.recorded) result.recorded->Save(command.level.recordFile);
    } catch (const std::exception& e) {
        err << "lurkwood: " << e.what() << "\n";
        return kExitBadRun;
    }
    if (screenshot) {
        out << "Level " << result.level << ": frame " << result.frames << " written to "
            << command.screenshotFile.string() << "\n";
        return kExitOutcome;
    }
    out << "Level " << result.level << ": " << result.outcome;
    if (result.outcome == "win") out << " with " << result.stars << " star(s)";
    out << " after " << result.duration << " s (" << Session::ToString(result.endedBy) << ")";
    // A play that went on through other levels replays from its first.
    const std::string& first = result.levels.empty() ? result.level : result.levels.front().level;
    if (result.recorded) {
        out << "; recorded: " << command.level.recordFile.string() << " (replay: lurkwood "
            << "--headless --level " << first << " --input " << command.level.recordFile.string();
        // A replay stops at its own limit, which must be the play's to end where it did.
        if (result.endedBy == Session::EndReason::TimeLimit)
            out << " --max-seconds " << command.level.maxSeconds;
        out << " --report FILE)";
    }
    out << "\n";
    return result.outcome == "none" ? kExitNoOutcome : kExitOutcome;
}

}  // namespace Lurkwood
