#include "WindowRun.hpp"

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/session/InputScript.hpp"
#include "game/session/LevelRun.hpp"
#include "game/session/RunReport.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/app/WindowDriver.hpp"
#include "platform/app/WindowFrames.hpp"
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

// Drives the run's frames through the window: real time for a play, a fixed
// number of fixed-time frames for a picture, written once they are drawn.
class WindowLoop final : public Session::IRunLoop {
public:
    WindowLoop(Platform::Window& window, Platform::Renderer& renderer,
               Platform::WindowLoopSettings settings, std::optional<std::uint64_t> frameLimit,
               std::filesystem::path screenshot)
        : window(window),
          renderer(renderer),
          settings(settings),
          frameLimit(frameLimit),
          screenshot(std::move(screenshot)) {}

    void Begin(Platform::Engine& engine) override {
        frames = std::make_unique<Platform::WindowFrames>(window, renderer, engine);
        driver = std::make_unique<Platform::WindowDriver>(engine, *frames, settings);
    }
    bool StepFrame() override {
        if (frameLimit && driver->SteppedFrames() >= *frameLimit) {
            if (!screenshot.empty()) renderer.Screenshot(screenshot);
            limitReached = true;
            return false;
        }
        return driver->Frame();
    }
    void End() override {
        // Ctrl+C may have ended the run before the loop saw it: the game
        // still hears of the application pause while its engine runs.
        if (Platform::QuitSignal::Requested()) driver->RequestQuit();
        driver.reset();
        frames.reset();
    }

    bool LimitReached() const { return limitReached; }

private:
    Platform::Window& window;
    Platform::Renderer& renderer;
    Platform::WindowLoopSettings settings;
    std::optional<std::uint64_t> frameLimit;
    std::filesystem::path screenshot;
    std::unique_ptr<Platform::WindowFrames> frames;
    std::unique_ptr<Platform::WindowDriver> driver;
    bool limitReached = false;
};

}  // namespace

int RunWindowCommand(const WindowCommand& command, std::ostream& out, std::ostream& err) {
    const bool screenshot = !command.screenshotFile.empty();
    if (!ChooseVideoDriver(screenshot, err)) return kExitBadRun;

    Session::RunOptions options;
    options.assetRoot = command.level.assetRoot;
    options.dataDir = command.level.dataDir;
    options.seed = command.level.seed;
    options.maxSeconds = command.level.maxSeconds;
    options.realAnalytics = command.level.realAnalytics;
    options.record = !command.level.recordFile.empty();
    Platform::WindowLoopSettings loopSettings;
    std::optional<std::uint64_t> frameLimit;
    if (screenshot) {
        // The same picture on every machine: frames as a headless run steps them.
        loopSettings.fixedFrameSeconds = Platform::HeadlessDriver::kDefaultFrameTime;
        frameLimit = command.frames;
    }

    Session::RunResult result;
    try {
        if (!command.level.inputFile.empty())
            options.script = Session::InputScript::Load(command.level.inputFile);
        options.levelId = command.level.levelId.empty()
                              ? Session::CurrentLevelId(options.assetRoot, options.dataDir)
                              : command.level.levelId;
        Platform::WindowOptions windowOptions;
        windowOptions.title = "Lurkwood - " + options.levelId;
        windowOptions.hidden = screenshot;
        Platform::Window window(windowOptions);
        Platform::Renderer renderer(Platform::Renderer::ForWindow(window));
        WindowLoop loop(window, renderer, loopSettings, frameLimit, command.screenshotFile);
        options.loop = &loop;
        result = Session::RunLevel(options);
        if (screenshot && !loop.LimitReached())
            throw Session::SessionError("the level ended before frame " +
                                        std::to_string(command.frames) + "; no screenshot written");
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
    if (result.recorded) out << "; recorded: " << command.level.recordFile.string();
    out << "\n";
    return result.outcome == "none" ? kExitNoOutcome : kExitOutcome;
}

}  // namespace Lurkwood
