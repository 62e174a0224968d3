// The game as it boots: the launcher opens the game scene behind the loading
// screen with the current level; a reload tears it down and opens the level
// that is current by then; the pause notification saves the settings; and a
// shut-down game leaves nothing registered behind.
#include "game/boot/Game.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/ads/OfflineMediation.hpp"
#include "framework/core/LoadingScreen.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/data/DataStorage.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/CatalogueLoader.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/levels/RecordReader.hpp"
#include "game/GameComponents.hpp"
#include "game/session/ScriptedTestLevel.hpp"
#include "game/views/GameStartUp.hpp"
#include "game/views/ILevel.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "support/ReadyServices.hpp"

namespace {

using Lurkwood::Game;
using Lurkwood::GameOptions;
using Vantoril::GameCore::ServiceLocator;

// The small session data set rather than the shipped assets; a test that has to alter it works on
// a copy.
const std::filesystem::path kAssets = std::filesystem::path(LURKWOOD_TEST_DATA) / "session";

using Testing::ReadyAnalytics;
using Testing::ReadyRemoteConfig;

// Fixture for booting a whole game on test data. A game held in a test's local variable is
// destroyed when the body ends, before these members, so the scratch directory is still there for
// whatever the game does while shutting down. The log capture spans the whole test.
class GameBootTest : public ::testing::Test {
protected:
    void SetUp() override { GameSessionTests::ScriptedTestLevel::Register(); }

    // Moves the options into the game, as they own the services through unique pointers and cannot
    // be copied. The driver is made for this game's engine and replaces one from an earlier call.
    std::unique_ptr<Game> Boot() {
        GameOptions options;
        options.assetRoot = kAssets;
        options.services.dataDir = scratch.Path();
        // Services that answer at once: the frames of a test outrun any wall-clock delay.
        options.services.analytics.push_back(std::make_unique<ReadyAnalytics>());
        options.services.mediation = std::make_unique<Vantoril::AdsSystem::OfflineMediation>();
        options.services.remoteConfig = std::make_unique<ReadyRemoteConfig>();
        auto game = std::make_unique<Game>(std::move(options));
        driver = std::make_unique<Platform::HeadlessDriver>(game->Engine());
        return game;
    }
    // Frames until a level is registered, at most ten seconds' worth.
    bool RunToLevel(Game& game) {
        // The stop condition counts its own calls, and only while no level is registered: the
        // 601st such call ends the run. Both ways out look alike to Run, so the level is asked for
        // again to tell success from running out of frames.
        int frames = 0;
        game.Run(*driver, [&] { return game.Level() || ++frames > 600; });
        return game.Level() != nullptr;
    }
    static std::string LevelId(Game& game) {
        // No level, or a level without data, gives an empty id, so a comparison with a real id
        // fails instead of dereferencing null.
        auto* level = game.Level();
        return level && level->GetLevelData() ? level->GetLevelData()->Id() : "";
    }

    Testing::ScratchDirectory scratch;
    std::unique_ptr<Platform::HeadlessDriver> driver;
    Platform::LogCapture log;
};

TEST_F(GameBootTest, TheLauncherOpensTheCurrentLevelBehindTheLoadingScreen) {
    auto game = Boot();
    EXPECT_EQ(game->Engine().Scenes().ActiveScene().Name(), Game::kLauncherScene);
    // A single frame is enough for the launcher to put the loading screen up. The pointer taken
    // next is used again after the scene change, so the screen has to outlive the launcher scene.
    game->Engine().Step(driver->FrameTime());
    auto* screen = game->LoadingScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->Shown());
    ASSERT_TRUE(RunToLevel(*game));
    EXPECT_EQ(game->Engine().Scenes().ActiveScene().Name(), "GameScene");
    EXPECT_EQ(LevelId(*game), game->Catalogue().CurrentLevel()->Id());
    EXPECT_FALSE(screen->Shown());
    EXPECT_FALSE(screen->Loading());
    EXPECT_GE(game->Engine().Clock().realTime, 2.0) << "the launch's minimum on the loading screen";
}

TEST_F(GameBootTest, EachReloadOpensTheLevelThatIsCurrentWhenTheSceneOpens) {
    auto game = Boot();
    ASSERT_TRUE(RunToLevel(*game));
    auto& catalogue = game->Catalogue();
    // Stops the test before the indexing below could run past the end of a shorter list.
    ASSERT_GE(catalogue.LevelData().size(), 2u);
    auto* win = catalogue.LevelData()[0];
    auto* lose = catalogue.LevelData()[1];
    ASSERT_EQ(LevelId(*game), win->Id());

    // The counter is static and may already hold clean-ups from other tests, so only the
    // difference counts: one more after the first reload, two more after the second.
    const int cleanUpsBefore = GameSessionTests::ScriptedTestLevel::cleanUps;
    // The teardown happens inside this call: no frame runs before the checks that the level and
    // its start-up are gone.
    game->GameStartUp()->Reload();
    EXPECT_EQ(GameSessionTests::ScriptedTestLevel::cleanUps, cleanUpsBefore + 1);
    EXPECT_EQ(game->Level(), nullptr);
    EXPECT_EQ(game->GameStartUp(), nullptr);
    EXPECT_TRUE(game->LoadingScreen()->Loading());
    // Picked while the loading screen is up: the new scene builds this one.
    catalogue.SetCurrentLevel(lose);
    ASSERT_TRUE(RunToLevel(*game));
    EXPECT_EQ(LevelId(*game), lose->Id());

    catalogue.SetCurrentLevel(win);
    game->GameStartUp()->Reload();
    ASSERT_TRUE(RunToLevel(*game));
    EXPECT_EQ(LevelId(*game), win->Id());
    EXPECT_FALSE(game->LoadingScreen()->Shown());
    EXPECT_EQ(GameSessionTests::ScriptedTestLevel::cleanUps, cleanUpsBefore + 2);
}

TEST_F(GameBootTest, TheGameSceneOpensWithoutALoadingScreen) {
    // A game scene opened on its own, with no launcher before it.
    Platform::Engine engine;
    // Stands in for what the game object sets up itself: services, component registration,
    // templates and catalogue are all in place before the start-up component is added and the
    // first frame runs.
    Vantoril::GameCore::GameServicesOptions options;
    options.dataDir = scratch.Path();
    Vantoril::GameCore::GameServices services(std::move(options));
    Lurkwood::RegisterGameComponents();
    Platform::TemplateLibrary templates(kAssets);
    ServiceLocator::Register<Platform::TemplateLibrary>(&templates);
    auto catalogue =
        Vantoril::LevelSystem::CatalogueLoader::Load(Vantoril::Records::RecordFiles(kAssets));
    catalogue->Initialize();
    ServiceLocator::Register<Vantoril::LevelSystem::LevelManager>(catalogue.get());
    auto* startUp =
        engine.CreateGameObject("GameScene")->AddComponent<Lurkwood::Views::GameStartUp>();
    engine.Step(1.0f / 60);
    EXPECT_EQ(ServiceLocator::TryGet<Lurkwood::Views::GameStartUp>(), startUp);
    ASSERT_NE(ServiceLocator::TryGet<Lurkwood::Views::ILevel>(), nullptr);
    // Opening without a loading screen must also pass without a log line that mentions one.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find("LoadingScreen"), std::string::npos) << line.text;
    startUp->Cleanup();
    EXPECT_FALSE(ServiceLocator::IsRegistered<Lurkwood::Views::ILevel>());
    EXPECT_FALSE(ServiceLocator::IsRegistered<Lurkwood::Views::GameStartUp>());
}

TEST_F(GameBootTest, ThePauseNotificationSavesTheSettingsAndAShutDownGameLeavesNothing) {
    auto game = Boot();
    ASSERT_TRUE(RunToLevel(*game));
    Vantoril::DataStorage::GameData::SetMusic(false);  // memory only, as a toggle leaves it
    // Opens the file afresh rather than asking GameData, whose value in memory is already false.
    // The default is true, so the first read gives true whether the key is absent or still on, and
    // false after the pause can only have come from the file.
    const auto stored = [] {
        const Vantoril::DataStorage::DataStorage file(Vantoril::DataStorage::GameData::kFileName);
        return file.Get<bool>("MUSIC", true);
    };
    EXPECT_TRUE(stored());
    game->Pause();
    EXPECT_FALSE(stored());

    game.reset();
    EXPECT_EQ(Platform::Engine::Current(), nullptr);
    EXPECT_EQ(Vantoril::GameCore::GameServices::Current(), nullptr);
    EXPECT_FALSE(ServiceLocator::IsRegistered<Lurkwood::Views::ILevel>());
    EXPECT_FALSE(ServiceLocator::IsRegistered<Vantoril::UI::LoadingScreen>());
    EXPECT_FALSE(ServiceLocator::IsRegistered<Vantoril::LevelSystem::LevelManager>());
}

TEST_F(GameBootTest, AQuitRequestPausesFirstSoTheSettingsAreSaved) {
    auto game = Boot();
    ASSERT_TRUE(RunToLevel(*game));
    Vantoril::DataStorage::GameData::SetSound(false);
    // Never advances a frame and asks to quit at once. With a stop condition that is always false,
    // the quit request is what ends the run.
    struct QuittingDriver final : Platform::IFrameDriver {
        void StepFrame() override {}
        bool QuitRequested() const override { return true; }
    } quitting;
    EXPECT_EQ(game->Run(quitting, [] { return false; }), Lurkwood::RunEnd::Quit);
    const Vantoril::DataStorage::DataStorage file(Vantoril::DataStorage::GameData::kFileName);
    EXPECT_FALSE(file.Get<bool>("SOUND", true));
}

TEST_F(GameBootTest, ABrokenSceneStopsTheBootNamingIt) {
    // Works on a copy, because the scene file is deleted and the other tests boot from the
    // original.
    const std::filesystem::path root = scratch.Path() / "assets";
    std::filesystem::copy(kAssets, root, std::filesystem::copy_options::recursive);
    std::filesystem::remove(root / "scenes" / "GameScene.json");
    GameOptions options;
    options.assetRoot = root;
    options.services.dataDir = scratch.Path() / "data";
    try {
        // The constructor itself has to throw; reaching the next line means the boot went through
        // without its scene.
        Game game(std::move(options));
        FAIL() << "booted";
    } catch (const Lurkwood::BootError& e) {
        EXPECT_NE(std::string(e.what()).find("GameScene"), std::string::npos) << e.what();
    }
    // When a constructor throws, the object's own destructor does not run, only those of the parts
    // already built. These checks show that this is enough to withdraw the engine and the
    // services.
    EXPECT_EQ(Platform::Engine::Current(), nullptr);
    EXPECT_EQ(Vantoril::GameCore::GameServices::Current(), nullptr);
}

}  // namespace
