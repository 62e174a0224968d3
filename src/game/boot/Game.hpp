#pragma once
// The game as it boots: the engine and its systems, the framework services,
// the records, and the launcher scene opened first, whose start-up then
// prepares the run and loads the game scene behind the loading screen. The
// window, headless level runs, the demo, benchmarks and tests all start the
// game here, and drive it frame by frame through a frame driver (a window
// loop in real time, or the headless driver at a fixed frame time).
//
// Shutdown is ordered: the game scene's content is cleaned up, the services
// stop (their threads end while the engine they post to still runs), then
// the engine takes down the scenes and its systems. A quit request (window
// closed, SIGINT, SIGTERM) is answered first with the application-pause
// notification, as a phone's system does before it ends an app, so that the
// stored settings are saved.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/GameServices.hpp"

namespace Platform {
class Engine;
class IFrameDriver;
class TemplateLibrary;
class UiSystem;
}  // namespace Platform
namespace Vantoril::LevelSystem {
class LevelData;
class LevelManager;
}  // namespace Vantoril::LevelSystem
namespace Vantoril::SkinSystem {
class SkinDataManager;
}
namespace Vantoril::GameCore {
class LauncherStartUp;
}
namespace Vantoril::UI {
class LoadingScreen;
}

namespace Lurkwood {

namespace Views {
class ILevel;
class GameStartUp;
}  // namespace Views

// The game cannot boot: records, scenes or data directory. The message names
// what is wrong.
class BootError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GameOptions {
    std::filesystem::path assetRoot;  // records, scenes, templates, build settings
    // The data directory and the outside services (see GameServicesOptions);
    // the build settings come from the asset root.
    Vantoril::GameCore::GameServicesOptions services;
};

enum class RunEnd {
    Done,  // the caller's condition held
    Quit,  // a quit request; the pause notification has gone out
};

class Game {
public:
    static constexpr const char* kLauncherScene = "Launcher";
    static constexpr const char* kLauncherTemplate = "scenes/Launcher";
    static constexpr const char* kGameSceneTemplate = "scenes/GameScene";

    // Builds everything and opens the launcher scene; its start-up runs on
    // the first frame. Throws BootError.
    explicit Game(GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Platform::Engine& Engine() { return *engine; }
    Platform::TemplateLibrary& Templates() { return *templates; }
    Vantoril::LevelSystem::LevelManager& Catalogue() { return *catalogue; }
    Vantoril::SkinSystem::SkinDataManager& Skins() { return *skins; }
    Vantoril::GameCore::LauncherStartUp* Launcher() const;

    // The registered loading screen, game-scene start-up and level, or null.
    Vantoril::UI::LoadingScreen* LoadingScreen() const;
    Views::GameStartUp* GameStartUp() const;
    Views::ILevel* Level() const;

    // Plays `level` whatever the stored settings say, from the launch on:
    // for runs of one level. `level` may be a record outside the catalogue
    // and must outlive the game. Call before the first frame.
    void PlayLevel(Vantoril::LevelSystem::LevelData* level);

    // Frames through `driver` until `done` holds (tested before each frame)
    // or a quit is requested.
    RunEnd Run(Platform::IFrameDriver& driver, const std::function<bool()>& done);

    // What the system does when it sends the app to the background.
    void Pause();

    // Why a scene's start-up failed, if one did: the game cannot go on from
    // there (the first failure is kept).
    const std::optional<std::string>& StartUpFailure() const { return startUpFailure; }

private:
    void Shutdown();

    std::unique_ptr<Platform::Engine> engine;
    // The engine's interface: its screens are laid out, hit and drawn here.
    std::unique_ptr<Platform::UiSystem> ui;
    std::unique_ptr<Vantoril::GameCore::GameServices> services;
    std::unique_ptr<Platform::TemplateLibrary> templates;
    std::unique_ptr<Vantoril::LevelSystem::LevelManager> catalogue;
    std::unique_ptr<Vantoril::SkinSystem::SkinDataManager> skins;
    std::optional<std::string> startUpFailure;
};

}  // namespace Lurkwood
