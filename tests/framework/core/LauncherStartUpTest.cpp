// The launch sequence: analytics, then remote settings, then advertising and
// its first loads with the current level's parameters, strictly in turn;
// sound and the loading screen at once; and "GameScene" held back until both
// analytics and advertising are ready, however long that takes.
#include "framework/core/LauncherStartUp.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/GameServices.hpp"
#include "framework/core/LoadingScreen.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/core/SoundManager.hpp"
#include "framework/core/StartUpFakes.hpp"
#include "framework/levels/CatalogueLoader.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/levels/RecordReader.hpp"
#include "framework/skins/SkinDataManager.hpp"
#include "framework/skins/SkinListLoader.hpp"
#include "platform/app/Application.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "platform/input/Input.hpp"
#include "support/EngineFixture.hpp"

namespace {

using Vantoril::GameCore::LauncherStartUp;
using Vantoril::GameCore::ServiceLocator;
using Vantoril::UI::LoadingScreen;

// Level and skin records for these tests come from the test data, not from the game's assets.
const std::filesystem::path kRecords = std::filesystem::path(LURKWOOD_TEST_DATA) / "session";

// Builds the launcher by hand, as its scene would, over services whose completions the test
// releases one at a time. That lets each test stop the launch between any two steps and look at
// what has happened so far.
class LauncherStartUpTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Vantoril::GameCore::GameServicesOptions options;
        options.dataDir = scratch.Path();
        auto analyticsFake = std::make_unique<Testing::HeldAnalytics>(journal);
        // The raw pointer is taken before the fake is moved into the options. Ownership goes on to
        // the services, so analytics, remote and ads are valid only until TearDown resets
        // services.
        analytics = analyticsFake.get();
        options.analytics.push_back(std::move(analyticsFake));
        auto remoteFake = std::make_unique<Testing::HeldRemoteConfig>(journal);
        remote = remoteFake.get();
        options.remoteConfig = std::move(remoteFake);
        auto adsFake = std::make_unique<Testing::HeldMediation>(journal);
        ads = adsFake.get();
        options.mediation = std::move(adsFake);
        services = std::make_unique<Vantoril::GameCore::GameServices>(std::move(options));

        const Vantoril::Records::RecordFiles files(kRecords);
        catalogue = Vantoril::LevelSystem::CatalogueLoader::Load(files);
        skins = Vantoril::SkinSystem::SkinListLoader::Load(files);
        engine->Scenes().Register(
            "GameScene", {nullptr, [](Platform::Scene& scene, const auto&) {
                              scene.AddRoot(std::make_unique<Platform::GameObject>("Game"));
                          }});
        auto* root = Create("Launcher");
        launcher = root->AddComponent<LauncherStartUp>();
        // Filled in before any frame is stepped, since the first frame registers these objects in
        // the locator and starts the loading screen.
        launcher->levelManager = catalogue.get();
        launcher->skinDataManager = skins.get();
        launcher->loadingScreen = Create("LoadingScreen", root)->AddComponent<LoadingScreen>();
        launcher->soundManager =
            Create("Sound", root)->AddComponent<Vantoril::GameCore::SoundManager>();
        Platform::Application::Reset();
    }
    void TearDown() override {
        // The services go first, while the engine and its scenes still exist. From here on the
        // pointers to the fakes dangle.
        services.reset();
        EngineTest::TearDown();
        Platform::Application::Reset();
    }
    bool GameSceneOpen() { return engine->Scenes().ActiveScene().Name() == "GameScene"; }
    std::vector<std::string> JournalOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& line : *journal)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    Testing::ScratchDirectory scratch;
    Testing::Journal journal = std::make_shared<std::vector<std::string>>();
    Testing::HeldAnalytics* analytics = nullptr;
    Testing::HeldRemoteConfig* remote = nullptr;
    Testing::HeldMediation* ads = nullptr;
    std::unique_ptr<Vantoril::GameCore::GameServices> services;
    std::unique_ptr<Vantoril::LevelSystem::LevelManager> catalogue;
    std::unique_ptr<Vantoril::SkinSystem::SkinDataManager> skins;
    LauncherStartUp* launcher = nullptr;
};

TEST_F(LauncherStartUpTest, FirstFrameSetsTheDeviceRegistersTheRunsServicesAndStartsTheLoad) {
    // Switched on beforehand so that finding it off after the frame proves the launcher did it.
    Platform::Input::SetMultiTouchEnabled(true);
    StepFrames(1);
    EXPECT_EQ(Platform::Application::TargetFrameRate(), 60);
    EXPECT_EQ(Platform::Application::SleepTimeout(), Platform::Application::kNeverSleep);
    EXPECT_FALSE(Platform::Input::MultiTouchEnabled());
    EXPECT_EQ(ServiceLocator::TryGet<Vantoril::LevelSystem::LevelManager>(), catalogue.get());
    EXPECT_EQ(ServiceLocator::TryGet<Vantoril::SkinSystem::SkinDataManager>(), skins.get());
    EXPECT_EQ(ServiceLocator::TryGet<Vantoril::GameCore::SoundManager>(), launcher->soundManager);
    EXPECT_EQ(ServiceLocator::TryGet<LoadingScreen>(), launcher->loadingScreen);
    ASSERT_NE(catalogue->CurrentLevel(), nullptr);
    // The loading screen starts without waiting for any service.
    EXPECT_TRUE(launcher->loadingScreen->Loading());
    EXPECT_TRUE(launcher->loadingScreen->Shown());
    // Remote settings and advertising are absent although the frame has run: they wait for the
    // analytics completion, which the fake still holds.
    EXPECT_THAT(*journal, ::testing::ElementsAre("analytics.Initialize"));
}

TEST_F(LauncherStartUpTest, ServicesStartOneAfterAnotherAndAdvertisingLoadsTheCurrentLevel) {
    StepFrames(1);
    analytics->Release();
    StepFrames(3);  // the completion reaches the main thread through its queue
    EXPECT_TRUE(launcher->AnalyticsInitialized());
    EXPECT_THAT(*journal, ::testing::ElementsAre("analytics.Initialize", "remote.SetDefaults",
                                                 "remote.FetchAndActivate"));
    // No frame is stepped after these two releases, so the rest of the launch, including the first
    // loads, has to run inside the calls themselves.
    remote->Release();
    ads->Release();
    EXPECT_TRUE(launcher->AdsInitialized());
    const auto* level = catalogue->CurrentLevel();
    // The expected suffix is built from the catalogue's current level, so the test does not depend
    // on which level the records put first.
    const std::string params = " location=" + level->AnalyticsId() + " level_id=" + level->Id();
    // The interstitial and the rewarded load are each announced to analytics just before the ad is
    // requested, with the level's parameters; the banner load has no such entry.
    EXPECT_THAT(*journal, ::testing::ElementsAre(
                              "analytics.Initialize", "remote.SetDefaults",
                              "remote.FetchAndActivate", "ads.Initialize", "ads.LoadBanner",
                              "analytics.OnLoadInterstitial" + params, "ads.LoadInterstitial",
                              "analytics.OnLoadRewarded" + params, "ads.LoadRewarded"));
}

TEST_F(LauncherStartUpTest, WithAnalyticsReadyAndAdvertisingNotTheFullBarWaits) {
    StepFrames(1);
    analytics->Release();
    // 180 frames, three seconds at 60 a second. Time is thus ruled out as the reason for waiting,
    // and only advertising can still hold the scene back.
    StepFrames(3 * 60);  // well past the 2 s minimum
    LoadingScreen& screen = *launcher->loadingScreen;
    EXPECT_FLOAT_EQ(screen.Progress(), 1.0f);
    EXPECT_TRUE(screen.Loading());
    EXPECT_FALSE(GameSceneOpen());

    // Releasing the remote settings lets advertising start but not finish, so the scene must stay
    // closed for these frames as well.
    remote->Release();
    StepFrames(5);
    EXPECT_FALSE(GameSceneOpen()) << "advertising has not reported ready";
    ads->Release();
    StepFrames(2);
    EXPECT_TRUE(GameSceneOpen());
    // Still up, until the new scene's start-up says it is done.
    EXPECT_TRUE(screen.Loading());
    EXPECT_TRUE(screen.Shown());
}

TEST_F(LauncherStartUpTest, ReadyServicesStillLeaveTheLoadingScreenUpForTwoSeconds) {
    StepFrames(1);
    analytics->Release();
    StepFrames(3);
    remote->Release();
    ads->Release();
    // Counts the frames already stepped above, 1 and then 3, so the total covers the whole time
    // since the launch began.
    int frames = 4;
    // The limit of 600 frames keeps a launch that never opens the scene from looping forever; it
    // then fails the comparison below.
    while (!GameSceneOpen() && frames < 600) {
        StepFrames(1);
        ++frames;
    }
    // Four frames of tolerance either way leave room for completions and the scene load to take
    // effect. With frames of a sixtieth of a second, opening after about 116 to 124 frames passes.
    EXPECT_NEAR(frames * Testing::kFrame, 2.0, 4 * Testing::kFrame);
}

}  // namespace
