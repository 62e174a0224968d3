// The shipped game in one run from its launch with a fresh save, over a
// network that always has an advertisement: the first chapter's tutorials
// and levels by their stored solutions, the rating prompt after the fourth
// win, a loss with the free hint of the first levels, later losses retried,
// then a hint and a skip for rewarded advertisements, the level list's guided
// unlock of the second chapter with stars and the third chapter bought with
// an advertisement, its switches, the next chapter opened at its tutorial,
// where a skin is unlocked and changed; and at the end the save read back
// from its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/ads/Ads.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/ChapterData.hpp"
#include "framework/skins/SkinData.hpp"
#include "framework/skins/SkinDataManager.hpp"
#include "framework/ui/TutorialBlocker.hpp"
#include "framework/utils/StoreUtils.hpp"
#include "game/boot/ScreensLoopFixture.hpp"
#include "game/session/InputScript.hpp"
#include "game/session/ScriptPlayer.hpp"
#include "game/ui/HintPopup.hpp"
#include "game/ui/LevelSelectPopup.hpp"
#include "game/ui/LosePopup.hpp"
#include "game/ui/RatePopup.hpp"
#include "game/ui/WinPopup.hpp"
#include "platform/app/LinkOpener.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"
#include "support/FillingMediation.hpp"
#include "support/OfflineRemoteConfig.hpp"

namespace {

using Vantoril::DataStorage::GameData;
using Vantoril::LevelSystem::LevelData;
namespace UI = Lurkwood::UI;

class WholeLoopTest : public BootTests::ScreensLoop {
protected:
    std::unique_ptr<Vantoril::AdsSystem::IMediation> MakeMediation() override {
        auto adapter = std::make_unique<Testing::FillingMediation>();
        ads = adapter.get();
        return adapter;
    }
    // The pacing rules' own defaults, as on a device without a network.
    std::unique_ptr<Platform::IRemoteConfigService> MakeRemoteConfig() override {
        return std::make_unique<Testing::OfflineRemoteConfig>();
    }
    void SetUp() override {
        Platform::LinkOpener::ClearRecord();
        ScreensLoop::SetUp();
    }
    void TearDown() override {
        solution.reset();
        ScreensLoop::TearDown();
    }

    // `level`'s stored solution, played from the first frame of the next
    // level to open, as the level checker plays it: set up while no level is
    // open, it starts with the new level's first frame.
    void PlayNext(const LevelData& level) {
        solution = std::make_unique<Lurkwood::Session::ScriptPlayer>(
            game->Engine(),
            Lurkwood::Session::InputScript::Load(std::filesystem::path(LURKWOOD_ASSET_DIR) /
                                                 "solutions" / (level.Id() + ".json")),
            [this] { return game->Level() != nullptr; });
        expected = level.Id();
    }
    // Frames until the level being played is won and its win popup has
    // counted the stars in and brought its buttons.
    void AwaitWin() {
        ASSERT_TRUE(RunUntil([&] { return TopIs<UI::WinPopup>() != nullptr; }, 60))
            << expected << " not won";
        EXPECT_EQ(LevelId(), expected);
        auto* win = TopIs<UI::WinPopup>();
        ASSERT_TRUE(RunUntil([&] { return win->Animating(); }, 2));
        ASSERT_TRUE(RunUntil([&] { return !win->Animating(); }, 10));
    }
    // Frames until `button` can be reached, then pressed.
    bool Press(const std::string& button) {
        return RunUntil([&] { return Reachable(button) != nullptr; }, 5) && Click(button);
    }
    // `button` pressed once it can be, which opens `level`, played by its
    // solution and won.
    void PressAndWin(const std::string& button, const LevelData& level) {
        ASSERT_TRUE(RunUntil([&] { return Reachable(button) != nullptr; }, 5)) << button;
        ASSERT_TRUE(Click(button));
        // An advertisement's reward comes a few frames later.
        ASSERT_TRUE(RunUntil([&] { return game->Level() == nullptr; }, 2)) << button;
        PlayNext(level);
        ASSERT_NO_FATAL_FAILURE(AwaitWin());
    }
    // The first move and Done at once: a pursuer walks in.
    void LoseAtOnce() {
        Walk({0, 1}, 0.1);
        ASSERT_TRUE(Click("DoneBtn"));
        ASSERT_TRUE(RunUntil(
            [&] { return TopIs<UI::LosePopup>() != nullptr || TopIs<UI::HintPopup>() != nullptr; },
            30));
    }
    // The mouse wheel turned a notch at a time over the middle of the screen,
    // down (-1) or up (1), a frame apart, until `button` is in reach.
    bool ScrollTo(const std::string& button, float notch) {
        const Platform::Vector2 middle(static_cast<float>(Platform::Screen::Width()) / 2,
                                       static_cast<float>(Platform::Screen::Height()) / 2);
        return RunUntil(
            [&] {
                if (Reachable(button)) return true;
                Platform::Input::MouseWheel(middle, {0, notch});
                return false;
            },
            3);
    }
    bool Opened(const LevelData& level) {
        return RunUntil([&] { return LevelId() == level.Id(); }, 10);
    }

    Testing::FillingMediation* ads = nullptr;
    std::unique_ptr<Lurkwood::Session::ScriptPlayer> solution;
    std::string expected;
};

TEST_F(WholeLoopTest, FromTheLaunchThroughEveryScreenToTheSavedState) {
    auto& catalogue = game->Catalogue();
    const auto& chapters = catalogue.ChapterData();
    ASSERT_GE(chapters.size(), 3u);
    const std::vector<LevelData*> tutorials = chapters[0]->TutLevels();
    const std::vector<LevelData*> levels = chapters[0]->LevelData();
    // The first levels lose into a free hint; from MinLevel on into the lose
    // popup with its advertisements.
    const int firstPaid = Vantoril::AdsSystem::Ads::MinLevel();
    ASSERT_GT(static_cast<int>(levels.size()), firstPaid + 1);
    ASSERT_EQ(tutorials.size(), 2u) << "the rating prompt below comes after the second level";

    // A fresh save opens the first tutorial; each win popup's next leads on.
    PlayNext(*tutorials[0]);
    ASSERT_NO_FATAL_FAILURE(AwaitWin());
    for (LevelData* level : {tutorials[1], levels[0], levels[1]}) {
        ASSERT_NO_FATAL_FAILURE(PressAndWin("NextBtn", *level));
    }

    // The fourth win brings the rating prompt; five stars open the store page.
    ASSERT_EQ(GameData::LevelWinCount(), 4);
    ASSERT_NE(TopIs<UI::RatePopup>(), nullptr);
    EXPECT_FALSE(Click("NextBtn")) << "the prompt covers the win popup";
    ASSERT_TRUE(Press("Star5"));
    ASSERT_TRUE(RunUntil([&] { return TopIs<UI::WinPopup>() != nullptr; }, 3));
    EXPECT_EQ(Platform::LinkOpener::Opened(),
              std::vector<std::string>{Vantoril::Utils::StoreUtils::StoreLink()});

    // A loss on the first levels shows the hint for free; its button retries.
    ASSERT_TRUE(Press("NextBtn"));
    ASSERT_TRUE(Opened(*levels[2]));
    ASSERT_NO_FATAL_FAILURE(LoseAtOnce());
    ASSERT_NE(TopIs<UI::HintPopup>(), nullptr) << "free on level " << levels[2]->Id();
    EXPECT_EQ(ads->rewardedShown, 0);
    ASSERT_NO_FATAL_FAILURE(PressAndWin("GotItBtn", *levels[2]));
    for (int i = 3; i < firstPaid; ++i) {
        ASSERT_NO_FATAL_FAILURE(PressAndWin("NextBtn", *levels[i]));
    }

    // Later a loss brings the lose popup: retry plays the level again; lost
    // again, a hint for an advertisement, which retries too; lost once more,
    // the hint is no longer offered and a skip for an advertisement moves on
    // to the next level.
    LevelData* skipped = levels[firstPaid];
    EXPECT_EQ(ads->interstitialsShown, 0) << "none on leaving the first levels";
    ASSERT_TRUE(Press("NextBtn"));
    ASSERT_TRUE(Opened(*skipped));
    EXPECT_EQ(ads->interstitialsShown, 1) << "leaving level " << levels[firstPaid - 1]->Id();
    ASSERT_NO_FATAL_FAILURE(LoseAtOnce());
    ASSERT_NE(TopIs<UI::LosePopup>(), nullptr);
    ASSERT_TRUE(Press("RetryBtn"));
    ASSERT_TRUE(RunUntil([&] { return game->Level() == nullptr; }, 1));
    ASSERT_TRUE(Opened(*skipped));
    ASSERT_NO_FATAL_FAILURE(LoseAtOnce());
    ASSERT_NE(TopIs<UI::LosePopup>(), nullptr);
    EXPECT_EQ(ads->rewardedShown, 0);
    ASSERT_TRUE(Press("HintBtn"));
    ASSERT_TRUE(RunUntil([&] { return TopIs<UI::HintPopup>() != nullptr; }, 2));
    EXPECT_EQ(ads->rewardedShown, 1);
    ASSERT_TRUE(Press("GotItBtn"));
    ASSERT_TRUE(Opened(*skipped));
    ASSERT_NO_FATAL_FAILURE(LoseAtOnce());
    ASSERT_NE(TopIs<UI::LosePopup>(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Reachable("SkipBtn") != nullptr; }, 2));
    EXPECT_FALSE(Reachable("HintBtn")) << "one hint a level";
    ASSERT_NO_FATAL_FAILURE(PressAndWin("SkipBtn", *levels[firstPaid + 1]));
    EXPECT_EQ(ads->rewardedShown, 2);
    for (std::size_t i = firstPaid + 2; i < levels.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(PressAndWin("NextBtn", *levels[i]));
    }

    // Next from the chapter's last level opens the level list, and the stars
    // are enough for the second chapter: the guided unlock lets only its
    // unlock button be touched.
    const int stars = GameData::Star();
    ASSERT_GE(stars, chapters[1]->RequiredStar());
    ASSERT_TRUE(Press("NextBtn"));
    ASSERT_TRUE(RunUntil([&] { return TopIs<UI::LevelSelectPopup>() != nullptr; }, 2));
    auto* list = TopIs<UI::LevelSelectPopup>();
    ASSERT_TRUE(list->TutorialShown());
    ASSERT_TRUE(RunUntil([&] { return Reachable("Unlock 2") != nullptr; }, 2));
    EXPECT_FALSE(Reachable("Level " + levels[0]->Id())) << "covered by the blocker";
    EXPECT_FALSE(Reachable("Music")) << "covered by the blocker";
    ASSERT_TRUE(Click("Unlock 2"));
    EXPECT_TRUE(chapters[1]->Unlocked());
    EXPECT_EQ(GameData::Star(), stars - chapters[1]->RequiredStar());
    EXPECT_FALSE(list->TutorialShown());
    EXPECT_FALSE(list->blocker->gameObject().ActiveInHierarchy());

    // The third chapter for an advertisement, at no cost in stars.
    ASSERT_FALSE(chapters[2]->Unlocked());
    ASSERT_TRUE(ScrollTo("AdsUnlock 3", -1));
    ASSERT_TRUE(Click("AdsUnlock 3"));
    ASSERT_TRUE(RunUntil([&] { return chapters[2]->Unlocked(); }, 2));
    EXPECT_EQ(ads->rewardedShown, 3);
    EXPECT_EQ(GameData::Star(), stars - chapters[1]->RequiredStar());

    // The list's switches, each saved as it flips.
    const bool music = GameData::Music(), sound = GameData::Sound(),
               vibration = GameData::Vibration();
    for (const char* name : {"Music", "Sound", "Vibrate"}) ASSERT_TRUE(Click(name)) << name;
    GameData::ResetStorage();
    EXPECT_EQ(GameData::Music(), !music) << "read back from the file";
    EXPECT_EQ(GameData::Sound(), !sound);
    EXPECT_EQ(GameData::Vibration(), !vibration);

    // The second chapter's first level opens at the chapter's tutorial, whose
    // skin buttons offer the featured skin for an advertisement.
    LevelData* nextTutorial = chapters[1]->TutLevels().front();
    const std::string opening = "Level " + chapters[1]->LevelData().front()->Id();
    ASSERT_TRUE(ScrollTo(opening, 1));
    ASSERT_TRUE(Click(opening));
    ASSERT_TRUE(Opened(*nextTutorial)) << "the chapter's tutorial comes first";
    auto* skins =
        Vantoril::GameCore::ServiceLocator::TryGet<Vantoril::SkinSystem::SkinDataManager>();
    ASSERT_NE(skins, nullptr);
    Vantoril::SkinSystem::SkinData* featured = skins->Find("mirel");
    Vantoril::SkinSystem::SkinData* worn = skins->CurrentSkinData();
    ASSERT_NE(featured, nullptr);
    ASSERT_FALSE(featured->Unlocked());
    ASSERT_TRUE(RunUntil([&] { return Reachable("Unlock mirel") != nullptr; }, 2));
    for (const char* change : {"Change normal", "Change mirel"})
        EXPECT_FALSE(Reachable(change)) << "only the locked featured skin is on offer";
    ASSERT_TRUE(Click("Unlock mirel"));
    ASSERT_TRUE(RunUntil([&] { return skins->CurrentSkinData() == featured; }, 2))
        << "the earned skin is worn at once";
    EXPECT_EQ(ads->rewardedShown, 4);
    ASSERT_TRUE(Press("Change " + worn->ID()));
    EXPECT_EQ(skins->CurrentSkinData(), worn);
    ASSERT_TRUE(Press("Change mirel"));
    EXPECT_EQ(skins->CurrentSkinData(), featured);
    PlayNext(*nextTutorial);
    ASSERT_NO_FATAL_FAILURE(AwaitWin());

    // What the file holds once the game is paused, as a quit leaves it.
    game->Pause();
    GameData::ResetStorage();
    for (const auto* chapter : {chapters[0], chapters[1]})
        for (const auto& records : {chapter->TutLevels(), chapter->LevelData()})
            for (const LevelData* level : records) {
                SCOPED_TRACE(level->Id());
                if (level == skipped) {
                    EXPECT_TRUE(level->WonOnce()) << "a skip opens the next level";
                    EXPECT_EQ(level->Star(), 0);
                    EXPECT_TRUE(level->Hinted());
                } else if (chapter == chapters[0] || level == nextTutorial) {
                    EXPECT_EQ(level->Star(), 3);
                } else {
                    EXPECT_FALSE(level->WonOnce());
                }
            }
    EXPECT_TRUE(chapters[1]->Unlocked());
    EXPECT_TRUE(chapters[2]->Unlocked());
    for (std::size_t c = 3; c < chapters.size(); ++c) EXPECT_FALSE(chapters[c]->Unlocked());
    EXPECT_EQ(GameData::Star(), stars - chapters[1]->RequiredStar());
    EXPECT_EQ(GameData::Music(), !music);
    EXPECT_EQ(GameData::Sound(), !sound);
    EXPECT_EQ(GameData::Vibration(), !vibration);
    EXPECT_TRUE(featured->Unlocked());
    EXPECT_EQ(skins->CurrentSkinData(), featured);
    EXPECT_EQ(GameData::RewardedCount(), 4);
    // Every level of the first chapter but the skipped one, and the tutorial.
    EXPECT_EQ(GameData::LevelWinCount(),
              static_cast<int>(tutorials.size() + levels.size() - 1 + 1));
    EXPECT_EQ(GameData::InterstitialCount(), ads->interstitialsShown);
}

}  // namespace
