// The shipped game from its launch, played through its screens as a player
// would (buttons found and pressed by name, the way scripts click them): a
// level won by moving and Done, the win popup's next into the following
// level, that one lost and retried from its result popup.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/ads/OfflineMediation.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/ChapterData.hpp"
#include "framework/levels/LevelData.hpp"
#include "framework/levels/LevelManager.hpp"
#include "game/boot/Game.hpp"
#include "game/ui/HintPopup.hpp"
#include "game/ui/LosePopup.hpp"
#include "game/ui/PopupController.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/WinPopup.hpp"
#include "game/views/GameStartUp.hpp"
#include "game/views/ILevel.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/IRemoteConfigService.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiSystem.hpp"

namespace {

using Lurkwood::Game;
using Vantoril::GameCore::ServiceLocator;

class ReadyAnalytics final : public Vantoril::AnalyticsSystem::IAnalytics {
public:
    void Initialize(std::function<void()> onCompleted) override { onCompleted(); }
    void LogEvent(const std::string&, const Param&) override {}
};

class ReadyRemoteConfig final : public Platform::IRemoteConfigService {
public:
    void SetDefaultsAsync(Platform::RemoteConfigDefaults, std::function<void()> next) override {
        next();
    }
    void FetchAndActivateAsync(std::function<void(bool)> next) override { next(false); }
    Platform::RemoteConfigValue GetValue(const std::string&) const override { return {}; }
};

class ScreensLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lurkwood::GameOptions options;
        options.assetRoot = LURKWOOD_ASSET_DIR;
        options.services.dataDir = scratch.Path();
        options.services.analytics.push_back(std::make_unique<ReadyAnalytics>());
        options.services.mediation = std::make_unique<Vantoril::AdsSystem::OfflineMediation>();
        options.services.remoteConfig = std::make_unique<ReadyRemoteConfig>();
        game = std::make_unique<Game>(std::move(options));
        driver = std::make_unique<Platform::HeadlessDriver>(game->Engine());
    }
    // From the launch into 1-02, the chapter's tutorials taken as played.
    void LaunchInto1_02() {
        ASSERT_TRUE(RunUntil([&] { return game->Level() != nullptr; }, 10));
        for (auto* tutorial : game->Catalogue().ChapterData()[0]->TutLevels())
            tutorial->GainStar(0);
        game->Catalogue().SetCurrentLevel(Find("1-02"));
        game->GameStartUp()->Reload();
        ASSERT_TRUE(RunUntil([&] { return game->Level() != nullptr; }, 10));
    }
    void TearDown() override {
        Platform::Input::ClearScriptedJoystick();
        driver.reset();
        game.reset();
    }
    Vantoril::LevelSystem::LevelData* Find(const std::string& id) {
        for (auto* level : game->Catalogue().LevelData())
            if (level->Id() == id) return level;
        ADD_FAILURE() << "no level " << id;
        return nullptr;
    }
    // Frames until `done` holds, at most `seconds` of them.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        int frames = 0;
        const int limit = static_cast<int>(seconds / driver->FrameTime());
        game->Run(*driver, [&] { return done() || ++frames > limit; });
        return done();
    }
    void Seconds(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    std::string LevelId() const {
        auto* level = game->Level();
        return level && level->GetLevelData() ? level->GetLevelData()->Id() : "";
    }
    // The top popup of the level's screens, or null.
    Vantoril::UI::Popups::BasePopup* Top() const {
        auto* ui = ServiceLocator::TryGet<Lurkwood::UI::UIController>();
        auto* stack = ui ? ui->GetPopupController() : nullptr;
        return stack ? stack->Current() : nullptr;
    }
    // A button a pointer can reach now, pressed as a click would.
    bool Click(const std::string& name) {
        auto* button = Platform::UiSystem::Current()->FindButton(name);
        return button && button->Press();
    }
    void Walk(Platform::Vector2 direction, double seconds) {
        Platform::Input::SetScriptedJoystick(direction);
        Seconds(seconds);
        Platform::Input::SetScriptedJoystick({0, 0});
    }

    Testing::ScratchDirectory scratch;
    std::unique_ptr<Game> game;
    std::unique_ptr<Platform::HeadlessDriver> driver;
    Platform::LogCapture log;
};

TEST_F(ScreensLoopTest, WinMoveDoneNextThenLoseAndRetryThroughTheScreens) {
    LaunchInto1_02();
    ASSERT_EQ(LevelId(), "1-02");
    EXPECT_FALSE(Click("DoneBtn")) << "no Done before the first move";

    // The demo's solution: out behind the crate and back in.
    Walk({0, 1}, 1.0);
    Seconds(0.7);
    Walk({0, -1}, 0.5);
    Seconds(0.8);
    ASSERT_TRUE(Click("DoneBtn"));
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<Lurkwood::UI::WinPopup*>(Top()); }, 30));
    auto* win = static_cast<Lurkwood::UI::WinPopup*>(Top());
    EXPECT_FALSE(Click("NextBtn")) << "the buttons come in after the stars";
    ASSERT_TRUE(RunUntil([&] { return win->Animating(); }, 2));
    ASSERT_TRUE(RunUntil([&] { return !win->Animating(); }, 10));
    ASSERT_TRUE(Click("NextBtn"));
    ASSERT_TRUE(RunUntil([&] { return game->Level() != nullptr; }, 10));
    EXPECT_EQ(LevelId(), "1-03");

    // Standing still and Done at once: a pursuer walks in.
    Walk({0, 1}, 0.1);
    ASSERT_TRUE(Click("DoneBtn"));
    ASSERT_TRUE(RunUntil(
        [&] {
            // On the first levels a loss brings the hint, for free, instead.
            return dynamic_cast<Lurkwood::UI::LosePopup*>(Top()) ||
                   dynamic_cast<Lurkwood::UI::HintPopup*>(Top());
        },
        30));
    Seconds(0.5);
    ASSERT_TRUE(Click("RetryBtn") || Click("GotItBtn"));
    ASSERT_TRUE(RunUntil([&] { return game->Level() != nullptr; }, 10));
    EXPECT_EQ(LevelId(), "1-03") << "the same level again";
}

}  // namespace
