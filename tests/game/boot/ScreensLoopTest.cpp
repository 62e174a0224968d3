// The shipped game from its launch, played through its screens as a player
// would (buttons found and pressed by name, the way scripts click them): a
// level won by moving and Done, the win popup's next into the following
// level, that one lost and retried from its result popup; and from the win
// popup into the level list, a level opened from it, a skin changed with the
// skin buttons and a switch of the list flipped and found in the saved file.
#include <gtest/gtest.h>

#include "framework/core/ServiceLocator.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/ChapterData.hpp"
#include "framework/skins/SkinData.hpp"
#include "framework/skins/SkinDataManager.hpp"
#include "game/boot/ScreensLoopFixture.hpp"
#include "game/ui/ChangeSkinUI.hpp"
#include "game/ui/HintPopup.hpp"
#include "game/ui/LevelSelectPopup.hpp"
#include "game/ui/LosePopup.hpp"
#include "game/ui/WinPopup.hpp"
#include "game/views/GameStartUp.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace {

using Vantoril::GameCore::ServiceLocator;

class ScreensLoopTest : public BootTests::ScreensLoop {
protected:
    // From the launch into 1-02, the chapter's tutorials taken as played.
    void LaunchInto1_02() {
        ASSERT_TRUE(RunUntil([&] { return game->Level() != nullptr; }, 10));
        for (auto* tutorial : game->Catalogue().ChapterData()[0]->TutLevels())
            tutorial->GainStar(0);
        game->Catalogue().SetCurrentLevel(Find("1-02"));
        game->GameStartUp()->Reload();
        ASSERT_TRUE(RunUntil([&] { return game->Level() != nullptr; }, 10));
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
    ASSERT_TRUE(Click("Change mirel"));
    EXPECT_EQ(skins->CurrentSkinData(), featured);
    Seconds(0.1);
    EXPECT_FALSE(Click("Change mirel")) << "the card of the skin worn is hidden";
    ASSERT_TRUE(Click("Change normal"));
    EXPECT_EQ(skins->CurrentSkinData(), skins->Find("normal"));
    Seconds(0.1);
    ASSERT_TRUE(Click("Change mirel"));
    EXPECT_EQ(skins->CurrentSkinData(), featured);

    // The first move sends the group off the screen's edge, still active.
    auto* group = Screen<Lurkwood::UI::ChangeSkinUI>();
    ASSERT_NE(group, nullptr);
    Walk({0, 1}, 0.3);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(group->GetComponent<Platform::RectTransform>()->AnchoredPosition().x,
                    Lurkwood::UI::ChangeSkinUI::kHiddenX);
    EXPECT_TRUE(group->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(Click("Change normal")) << "out of reach once slid off";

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
