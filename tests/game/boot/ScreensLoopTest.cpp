// The shipped game from its launch, played through its screens as a player
// would (buttons found and pressed by name, the way scripts click them): a
// level won by moving and Done, the win popup's next into the following
// level, that one lost and retried from its result popup; and from the win
// popup into the level list, a level opened from it, a skin changed with the
// skin buttons and a switch of the list flipped and found in the saved file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/ads/OfflineMediation.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/ChapterData.hpp"
#include "framework/levels/LevelData.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/skins/SkinData.hpp"
#include "framework/skins/SkinDataManager.hpp"
#include "game/boot/Game.hpp"
#include "game/ui/ChangeSkinUI.hpp"
#include "game/ui/HintPopup.hpp"
#include "game/ui/LevelSelectPopup.hpp"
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
#include "platform/scene/GameObject.hpp"
#include "platform/sdk/IRemoteConfigService.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/ReadyServices.hpp"

namespace {

using Lurkwood::Game;
using Vantoril::GameCore::ServiceLocator;

using Testing::ReadyAnalytics;
using Testing::ReadyRemoteConfig;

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
    // 1-02 won the demo's way, out behind the crate and back in, up to the
    // win popup's buttons.
    void Win1_02() {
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
    }
    template <class T>
    T* Screen() const {
        auto* ui = ServiceLocator::TryGet<Lurkwood::UI::UIController>();
        auto* stack = ui ? ui->GetPopupController() : nullptr;
        return stack ? stack->GetComponentInChildren<T>(true) : nullptr;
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
    ASSERT_NO_FATAL_FAILURE(Win1_02());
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

TEST_F(ScreensLoopTest, FromTheWinPopupThroughTheLevelListASkinChangeAndASavedSwitch) {
    LaunchInto1_02();
    ASSERT_NO_FATAL_FAILURE(Win1_02());
    ASSERT_TRUE(Click("PauseBtn")) << "the win popup's list button";
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<Lurkwood::UI::LevelSelectPopup*>(Top()); }, 2));
    Seconds(0.5);
    ASSERT_TRUE(Click("Level 1-01"));
    ASSERT_TRUE(RunUntil([&] { return LevelId() == "1-01"; }, 10));

    // The featured skin earned elsewhere: its change button is on offer.
    auto* skins = ServiceLocator::TryGet<Vantoril::SkinSystem::SkinDataManager>();
    ASSERT_NE(skins, nullptr);
    Vantoril::SkinSystem::SkinData* featured = skins->Find("mirel");
    ASSERT_NE(featured, nullptr);
    featured->Unlock();
    Seconds(0.3);
    ASSERT_TRUE(Click("Change"));
    EXPECT_EQ(skins->CurrentSkinData(), featured);
    Seconds(0.1);
    ASSERT_TRUE(Click("Change")) << "the ordinary skin's button, now the featured one is worn";
    EXPECT_NE(skins->CurrentSkinData(), featured);
    Seconds(0.1);
    ASSERT_TRUE(Click("Change"));

    // The first move sends the group off the screen's edge, still active.
    auto* group = Screen<Lurkwood::UI::ChangeSkinUI>();
    ASSERT_NE(group, nullptr);
    Walk({0, 1}, 0.3);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(group->GetComponent<Platform::RectTransform>()->AnchoredPosition().x,
                    Lurkwood::UI::ChangeSkinUI::kHiddenX);
    EXPECT_TRUE(group->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(Click("Change")) << "out of reach once slid off";

    ASSERT_TRUE(Click("PauseBtn"));
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<Lurkwood::UI::LevelSelectPopup*>(Top()); }, 2));
    Seconds(0.5);
    const bool music = Vantoril::DataStorage::GameData::Music();
    ASSERT_TRUE(Click("Music"));
    Vantoril::DataStorage::GameData::ResetStorage();
    EXPECT_EQ(Vantoril::DataStorage::GameData::Music(), !music) << "read back from the file";
    EXPECT_EQ(skins->CurrentSkinData(), featured);
}

}  // namespace
