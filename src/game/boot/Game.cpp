/*
 * Builds the game in dependency order, opens the launcher scene, and then steps frames until the
 * caller's condition holds or a quit is requested. Game owns the engine, interface, services,
 * templates and records; the launcher, the scene sources and the service locator get only pointers
 * or references to them. That borrowing sets the order of Shutdown, which serves both the
 * destructor and a constructor that gives up halfway. Loading screen, level and game start-up are
 * looked up afresh on each call, since they come and go with the scenes.
 */
#include "game/boot/Game.hpp"

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/IStartUp.hpp"
#include "framework/core/LauncherStartUp.hpp"
#include "framework/core/LoadingScreen.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/core/SoundManager.hpp"
#include "framework/levels/CatalogueLoader.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/levels/RecordReader.hpp"
#include "framework/skins/SkinDataManager.hpp"
#include "framework/skins/SkinListLoader.hpp"
#include "game/GameComponents.hpp"
#include "game/views/GameStartUp.hpp"
#include "game/views/ILevel.hpp"
#include "platform/app/IFrameDriver.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioClips.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/sdk/BuildSettings.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/templates/TemplateSceneSource.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Lurkwood {

using Vantoril::GameCore::ServiceLocator;

namespace {

// The built-in sounds. Making them takes longer than a short headless run
// takes to play, and without a device nobody hears them: there each is a
// silent stand-in of the same name, so what was played still shows.
Platform::AudioClipRef Clip(std::string_view name) {
    // The choice is made when the clip is asked for, so a device has to be open before Game is
    // constructed for the real sounds to be made.
    if (Platform::Audio::DeviceOpen()) return Platform::AudioClips::Synthesize(name);
    return std::make_shared<const Platform::AudioClip>(
        std::string(name), Platform::AudioClips::kSampleRate, 1, std::vector<float>(1, 0.0f));
}

void HandOverClips(Vantoril::GameCore::SoundManager& sound) {
    using Platform::AudioClips;
    sound.backgroundMusic = Clip(AudioClips::kBackgroundMusic);
    sound.footstep = Clip(AudioClips::kFootstep);
    sound.buttonClick = Clip(AudioClips::kButtonClick);
    sound.oneStar = Clip(AudioClips::kOneStar);
    sound.twoStar = Clip(AudioClips::kTwoStar);
    sound.threeStar = Clip(AudioClips::kThreeStar);
    sound.tutFeedback = Clip(AudioClips::kTutFeedback);
}

}  // namespace

Game::Game(GameOptions options) {
    // The component types have to be known before the templates are loaded further down, because
    // the scene files name them.
    RegisterGameComponents();
    engine = std::make_unique<Platform::Engine>();
    try {
        ui = std::make_unique<Platform::UiSystem>(*engine);
        // Overwrites whatever path the caller put there, and must come before the next statement
        // moves options.services away.
        options.services.buildSettings = options.assetRoot / Platform::BuildSettings::kFileName;
        services = std::make_unique<Vantoril::GameCore::GameServices>(std::move(options.services));
        // Made or refused now, so that a data directory the game may not use
        // stops the boot with its reason.
        Platform::DataDirectory::Path();
        templates = std::make_unique<Platform::TemplateLibrary>(options.assetRoot);
        const Vantoril::Records::RecordFiles files(options.assetRoot);
        catalogue = Vantoril::LevelSystem::CatalogueLoader::Load(files);
        skins = Vantoril::SkinSystem::SkinListLoader::Load(files);
        // Loaded now, so a broken scene file stops the boot with its reason.
        templates->Load(kLauncherTemplate);
        templates->Load(kGameSceneTemplate);
    } catch (const std::exception& e) {
        // A constructor that throws never has its destructor run, so the parts built so far are
        // taken down here. Left to themselves the members would go in reverse order of
        // declaration, which frees the templates and records before the services and the engine.
        Shutdown();
        throw BootError(e.what());
    }
    engine->OnHookFailure +=
        Platform::Listener<const Platform::Component*, const std::string&, const std::string&>(
            this, "StartUpFailure",
            [this](const Platform::Component* component, const std::string& hook,
                   const std::string& what) {
                // The cast picks out start-up components; a failing hook in another kind of
                // component is not recorded here. Once a text is stored, later failures leave it
                // alone, so the caller sees the first cause rather than its consequences.
                if (!startUpFailure && dynamic_cast<const Vantoril::GameCore::IStartUp*>(component))
                    startUpFailure = component->Describe() + " failed in " + hook + ": " + what;
            });
    ServiceLocator::Register<Platform::TemplateLibrary>(templates.get());
    auto& scenes = engine->Scenes();
    scenes.Register(kLauncherScene, Platform::TemplateSceneSource(*templates, kLauncherTemplate));
    scenes.Register(Views::GameStartUp::kGameScene,
                    Platform::TemplateSceneSource(*templates, kGameSceneTemplate));
    // Both scenes are registered before the first one opens, since the launcher's start-up goes on
    // to load the game scene. The launcher is looked up right after this call, so its objects must
    // exist when LoadScene returns.
    scenes.LoadScene(kLauncherScene);
    auto* launcher = Launcher();
    if (!launcher || !launcher->loadingScreen || !launcher->soundManager) {
        Shutdown();
        throw BootError(std::string("the launcher scene (") + kLauncherTemplate +
                        ") needs a LauncherStartUp with its loading screen and sound manager");
    }
    // The launcher's start-up runs on the first frame, so the records and sounds handed over here
    // are in place before it needs them. Game keeps ownership of both records.
    launcher->levelManager = catalogue.get();
    launcher->skinDataManager = skins.get();
    HandOverClips(*launcher->soundManager);
}

Game::~Game() {
    Shutdown();
}

Vantoril::GameCore::LauncherStartUp* Game::Launcher() const {
    return engine->FindObjectOfType<Vantoril::GameCore::LauncherStartUp>(true);
}

Vantoril::UI::LoadingScreen* Game::LoadingScreen() const {
    return ServiceLocator::TryGet<Vantoril::UI::LoadingScreen>();
}

Views::GameStartUp* Game::GameStartUp() const {
    return ServiceLocator::TryGet<Views::GameStartUp>();
}

Views::ILevel* Game::Level() const {
    return ServiceLocator::TryGet<Views::ILevel>();
}

void Game::PlayLevel(Vantoril::LevelSystem::LevelData* level) {
    catalogue->PinCurrentLevel(level);
}

RunEnd Game::Run(Platform::IFrameDriver& driver, const std::function<bool()>& done) {
    // The condition is tested before the quit request: if it already holds, no frame is stepped
    // and the result is Done even when a quit is waiting.
    while (!done()) {
        if (driver.QuitRequested()) {
            Pause();
            return RunEnd::Quit;
        }
        driver.StepFrame();
    }
    return RunEnd::Done;
}

void Game::Pause() {
    engine->SendApplicationPause(true);
}

void Game::Shutdown() {
    if (!engine) return;
    if (services) {
        if (auto* startUp = GameStartUp()) startUp->Cleanup();
        // The services' threads post to the main-thread queue, an object of
        // the engine: they stop first.
        services.reset();
    }
    // The interface was built on the engine and goes before it. Skins, catalogue and templates go
    // last, because the launcher and the scene sources inside the engine still point at them until
    // it is gone.
    ui.reset();
    engine.reset();
    skins.reset();
    catalogue.reset();
    templates.reset();
}

}  // namespace Lurkwood
