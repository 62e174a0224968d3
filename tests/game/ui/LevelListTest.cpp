// The level list over a catalogue shaped like the game's: paying for a
// chapter with stars (at the price, one short, above it), opening it with a
// rewarded advertisement (earned, refused, failed, none ready), the guided
// unlock of the second chapter that lets only its unlock button be touched,
// and which level buttons open a level.
#include <gtest/gtest.h>

#include "framework/data/GameData.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/ui/RippleButton.hpp"
#include "framework/ui/TutorialBlocker.hpp"
#include "game/ui/LevelListFixture.hpp"
#include "game/ui/Star.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiBurst.hpp"
#include "platform/ui/UiSystem.hpp"

namespace GameUiTests {
namespace {

using Vantoril::DataStorage::GameData;

// Adds shorthands to the shared fixture for the two ways of opening a chapter and for the state
// they change. Chapter arguments count from zero, so StarUnlock(2) is the third chapter, priced
// 15. The tests follow one path: Build makes the catalogue and the popup, stars and unlocks are
// set on the data, Show opens the list, then taps go in and both the data and the widgets are read
// back.
class LevelListTest : public Testing::LevelListTest {
protected:
    Vantoril::UI::Buttons::RippleButton& StarUnlock(int chapter) {
        return *Block(chapter).UnlockButton();
    }
    Vantoril::UI::Buttons::RippleButton& AdsUnlock(int chapter) {
        return *Block(chapter).adsUnlockButton;
    }
    // Reads the catalogue's record, not the block on screen, so a test can check the data and its
    // display separately.
    bool Locked(int chapter) const { return !catalogue->ChapterData()[chapter]->Unlocked(); }
    // Asks for the state in the hierarchy, so a blocker under a hidden parent also counts as not
    // shown.
    bool BlockerShown() const { return popup->blocker->gameObject().ActiveInHierarchy(); }
};

// Checks exactly the price, one star short and three above it: 15 leaves 0, 14 stays 14 with the
// chapter still locked, 18 leaves 3.
TEST_F(LevelListTest, StarsPayForTheThirdChapterOnlyWhenTheyReachItsPrice) {
    struct Case {
        int stars;
        bool opens;
        int left;
    };
    // The third chapter costs 15; the second is open already.
    for (Case c : {Case{15, true, 0}, Case{14, false, 14}, Case{18, true, 3}}) {
        SCOPED_TRACE(c.stars);
        Build();
        // Without this the guided unlock of the second chapter would start, since each case has at
        // least its price of 10 stars, and the blocker would swallow the tap on the third chapter.
        catalogue->ChapterData()[1]->SetUnlocked(true);
        GameData::SetStar(c.stars);
        Show();
        EXPECT_EQ(StarUnlock(2).Interactable(), c.opens);
        EXPECT_EQ(Block(2).unlockBtnImages[0]->Grayscale(), !c.opens) << "greyed when short";
        // The tap presses at the button's place on the screen, so the list is scrolled there
        // first.
        Reveal(StarUnlock(2));
        Tap(StarUnlock(2));
        EXPECT_EQ(Locked(2), !c.opens);
        EXPECT_EQ(GameData::Star(), c.left);
        EXPECT_EQ(Block(2).locked->ActiveSelf(), !c.opens);
        EXPECT_EQ(Block(2).container->gameObject().ActiveSelf(), c.opens);
        EXPECT_FLOAT_EQ(Block(2).bg->Alpha(), c.opens ? 1.0f : ChapterUI::kLockedAlpha);
        Relaunch();
        EXPECT_EQ(Locked(2), !c.opens) << "the unlock is saved";
        // Clears the stored stars and the unlock, which would otherwise carry over into the next
        // case. It also runs after the last case, leaving a complete fixture for the framework's
        // own TearDown.
        NextCase();
    }
}

// The unlock burst is drawn over the list at the block that opened, and
// stays on it when the list scrolls on.
TEST_F(LevelListTest, TheUnlockBurstPlaysOverTheUnlockedBlockAndFollowsItAsTheListMoves) {
    Build();
    catalogue->ChapterData()[1]->SetUnlocked(true);
    GameData::SetStar(15);
    auto* hud = AddInterfaceRoot();
    Platform::GameObject* layer = Create("Effects");
    // The burst gets a canvas of its own; its sort order places it above the list's.
    layer->AddComponent<Platform::Canvas>()->sortOrder = 60;
    Platform::GameObject* effect = Create("Unlock burst", layer);
    effect->SetActive(false);
    effect->AddComponent<Platform::RectTransform>()->Stretch();
    auto* burst = effect->AddComponent<Platform::UiBurst>();
    hud->unlockParticle = burst;
    Show();
    Reveal(StarUnlock(2));
    Tap(StarUnlock(2));
    ASSERT_FALSE(Locked(2));
    auto* block = Block(2).GetComponent<Platform::RectTransform>();
    EXPECT_EQ(burst->Target(), block);
    // The middle of what the burst draws, and how far it reaches from it.
    const auto drawn = [&] {
        ui->BuildDrawList();
        Platform::UiDrawList list;
        Platform::UiDrawContext context{ui->Resources(), list, {}, {1, 1}, 1, 1, -1, nullptr};
        burst->Populate(context);
        Platform::Vector2 sum{0, 0};
        for (const auto& q : list.quads)
            sum += Platform::Vector2(q.rect.x + q.rect.width / 2, q.rect.y + q.rect.height / 2);
        // Dividing by at least one keeps the middle at (0, 0) when the burst draws nothing.
        const auto n = static_cast<float>(std::max<std::size_t>(list.quads.size(), 1));
        struct Drawn {
            std::size_t count;
            Platform::Vector2 middle;
            bool insideBlock;
        } out{list.quads.size(), sum / n, true};
        const auto r = block->WorldRect();
        for (const auto& q : list.quads) {
            const float x = q.rect.x + q.rect.width / 2, y = q.rect.y + q.rect.height / 2;
            // Tests the centre of each quad, with a margin of a tenth of the width at the sides
            // and three tenths of the height above and below. For a block 1000 wide starting at x
            // = 40, centres from -60 to 1140 pass.
            out.insideBlock = out.insideBlock && x >= r.x - r.width * 0.1f &&
                              x <= r.x + r.width * 1.1f && y >= r.y - r.height * 0.3f &&
                              y <= r.y + r.height * 1.3f;
        }
        return out;
    };
    // A third of a second at 60 frames per second, so the sparkles have spread but the burst is
    // still playing.
    StepFrames(20);
    const auto atUnlock = drawn();
    ASSERT_GT(atUnlock.count, 10u);
    EXPECT_TRUE(atUnlock.insideBlock);
    EXPECT_LT(glm::length(atUnlock.middle - block->WorldCenter()),
              block->WorldRect().width * 0.25f);
    // Scrolls back to the first chapter, which moves the opened block while its burst is running.
    Reveal(Block(0));
    const Platform::Vector2 moved = block->WorldCenter();
    // Makes sure the block really moved; had it stayed put, the checks below would pass even for a
    // burst fixed to the screen.
    ASSERT_GT(glm::length(moved - atUnlock.middle), 50.0f) << "the list scrolled";
    const auto afterScroll = drawn();
    EXPECT_TRUE(afterScroll.insideBlock);
    EXPECT_LT(glm::length(afterScroll.middle - moved), block->WorldRect().width * 0.25f);
    // Hides the target while the burst is still within its lifetime, then shows it again so that
    // the last check sees the lifetime end and not a hidden block.
    block->gameObject().SetActive(false);
    EXPECT_EQ(drawn().count, 0u) << "nothing where a hidden block was";
    block->gameObject().SetActive(true);
    // The cast drops a fraction of a frame, and the two extra frames make up for it: a lifetime of
    // 1.21 seconds gives 72.6, cut to 72, then 74 frames.
    StepFrames(static_cast<int>(burst->lifetime * 60) + 2);
    EXPECT_FALSE(burst->Playing());
    EXPECT_EQ(drawn().count, 0u) << "over once its lifetime has passed";
}

TEST_F(LevelListTest, APaidChapterIsNeverPaidForAgain) {
    Build();
    catalogue->ChapterData()[1]->SetUnlocked(true);
    GameData::SetStar(40);
    Show();
    // Calls the handler directly, past the button's own state, so it is the handler that has to
    // refuse the second payment. One payment leaves 40 - 15 = 25; a second would leave 10.
    Block(2).OnUnlockClicked();
    Block(2).OnUnlockClicked();
    EXPECT_EQ(GameData::Star(), 25);
}

// ActiveSelf reads an object's own flag and not its parents', so the advertisement button of the
// third chapter is expected on even though that chapter is already open here.
TEST_F(LevelListTest, OnlyTheThirdChapterOnOfferAnAdvertisementUnlock) {
    Build();
    catalogue->ChapterData()[1]->SetUnlocked(true);
    catalogue->ChapterData()[2]->SetUnlocked(true);
    Show();
    EXPECT_FALSE(Block(1).adsUnlockButton->gameObject().ActiveSelf());
    EXPECT_TRUE(Block(2).adsUnlockButton->gameObject().ActiveSelf());
    EXPECT_TRUE(Block(3).adsUnlockButton->gameObject().ActiveSelf());
    EXPECT_FALSE(Block(0).unlockGroup->ActiveSelf()) << "the first chapter has nothing before it";
    EXPECT_TRUE(Block(3).unlockGroup->ActiveSelf()) << "the chapter before it is open";
}

TEST_F(LevelListTest, AnAdvertisementOpensTheChapterOnlyWhenItsRewardIsEarned) {
    enum class Ad { Earned, ClosedEarly, FailedToShow, NoneReady };
    struct Case {
        const char* name;
        Ad ad;
        bool opens;
    };
    const Case cases[] = {
        {"earned", Ad::Earned, true},
        {"closed early", Ad::ClosedEarly, false},
        {"failed to show", Ad::FailedToShow, false},
        {"none ready", Ad::NoneReady, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        catalogue->ChapterData()[1]->SetUnlocked(true);
        // Three stars pay for no chapter, so an opened chapter can only come from the
        // advertisement, and the count shows whether stars were taken as well.
        GameData::SetStar(3);
        // Set before Show because the greyed image is checked as soon as the list is open.
        mediation->rewardedReady = c.ad != Ad::NoneReady;
        // The callback captures this copy of the pointer and the case's value, not the fixture,
        // whose mediation member is replaced by NextCase.
        Testing::FakeMediation* fake = mediation;
        mediation->onShow = [fake, ad = c.ad] {
            // An earned reward raises two events, the reward and then the close, since the else
            // below belongs to the failure check. Closing early raises the close alone.
            if (ad == Ad::Earned) fake->OnRewardedUserEarnedReward.Raise();
            if (ad == Ad::FailedToShow)
                fake->OnRewardedFailedToShow.Raise(std::string("no fill"));
            else
                fake->OnRewardedClosed.Raise();
        };
        Show();
        EXPECT_EQ(Block(2).unlockAdsBtnImages[0]->Grayscale(), c.ad == Ad::NoneReady);
        Reveal(AdsUnlock(2));
        Tap(AdsUnlock(2));
        // The facade queues its handlers, so the chapter would still read as locked if it were
        // checked right after the tap.
        RunAdHandlers();
        EXPECT_EQ(mediation->Count("ShowRewarded"), c.ad == Ad::NoneReady ? 0 : 1);
        EXPECT_EQ(Locked(2), !c.opens);
        EXPECT_EQ(GameData::Star(), 3) << "an advertisement takes no stars";
        NextCase();
    }
}

// Follows the guided unlock from start to end: the blocker covers the interface except for its
// target, a tap elsewhere changes nothing, and paying through the target takes the guide down
// again.
TEST_F(LevelListTest, TheGuidedUnlockLetsOnlyTheSecondChaptersUnlockButtonBeTouched) {
    Build();
    auto* hud = AddInterfaceRoot();
    Win(0, 4, 3);  // 12 stars, the second chapter costs 10
    // Sets the balance to exactly the price, so that paying leaves 0.
    GameData::SetStar(10);
    Show();
    ASSERT_TRUE(popup->TutorialShown());
    EXPECT_TRUE(BlockerShown());
    EXPECT_FALSE(popup->scrollRect->vertical) << "scrolling is locked";
    EXPECT_TRUE(Block(1).hand->ActiveSelf());
    EXPECT_EQ(popup->blocker->Target(), StarUnlock(1).GetComponent<Platform::RectTransform>());

    // Everything else is covered: an open level, the back button, a switch.
    for (Platform::Component* covered :
         {static_cast<Platform::Component*>(Button(0, 2).button),
          static_cast<Platform::Component*>(popup->backBtn->GetComponent<Platform::Button>()),
          static_cast<Platform::Component*>(popup->musicBtn)}) {
        SCOPED_TRACE(covered->gameObject().Name());
        Platform::GameObject* hit = HitAt(*covered);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Parent(), &popup->blocker->gameObject()) << hit->Name();
    }
    // This level is open, as the one before it is won, so without the blocker the tap would switch
    // from level 0 to level 2.
    Tap(*Button(0, 2).button);
    EXPECT_EQ(catalogue->CurrentLevel(), catalogue->LevelData()[0]) << "the tap was swallowed";

    Tap(StarUnlock(1));
    EXPECT_FALSE(Locked(1));
    EXPECT_EQ(GameData::Star(), 0);
    EXPECT_FALSE(BlockerShown());
    EXPECT_TRUE(popup->scrollRect->vertical);
    EXPECT_FALSE(popup->TutorialShown());
    EXPECT_FALSE(Block(1).hand->ActiveSelf());
    EXPECT_EQ(hud->UnlockParticlesPlayed(), 1);
    EXPECT_TRUE(Button(1, 0).hand->ActiveSelf()) << "the hand moves to the chapter's first level";
}

TEST_F(LevelListTest, NoGuidedUnlockWhenTheStarsFallShortOrTheChapterIsOpen) {
    struct Case {
        int stars;
        bool open;
    };
    // Nine is one star short of the price; thirty is plenty, but the chapter is already open and
    // there is nothing to guide to.
    for (Case c : {Case{9, false}, Case{30, true}}) {
        SCOPED_TRACE(c.stars);
        Build();
        GameData::SetStar(c.stars);
        catalogue->ChapterData()[1]->SetUnlocked(c.open);
        Show();
        EXPECT_FALSE(popup->TutorialShown());
        EXPECT_FALSE(BlockerShown());
        EXPECT_TRUE(popup->scrollRect->vertical);
        NextCase();
    }
}

TEST_F(LevelListTest, StarsEarnedWhileTheListIsPausedStartTheGuidedUnlock) {
    Build();
    GameData::SetStar(2);
    Show();
    EXPECT_FALSE(StarUnlock(1).Interactable());
    // No frame is stepped after this, so the open list has to react within the call that changes
    // the stars.
    GameData::SetStar(10);
    EXPECT_TRUE(StarUnlock(1).Interactable());
    EXPECT_TRUE(popup->TutorialShown());
}

TEST_F(LevelListTest, OnlyOpenLevelsOtherThanTheCurrentOneCanBeOpened) {
    Build({{0, 6, 0}, {0, 6, 10}}, 1);
    // Win takes a half-open range, so these two calls win level 0 with three stars and level 1
    // with two. The total of 5 stays under 10, which keeps the guided unlock from swallowing the
    // taps below.
    Win(0, 1, 3);
    Win(1, 2, 2);
    // Open: levels 0 to 2 (2 follows a won level); 3 on are locked.
    Show();
    EXPECT_FALSE(Button(0, 1).button->Interactable()) << "the current level";
    EXPECT_TRUE(Button(0, 1).current->ActiveSelf());
    EXPECT_FALSE(Button(0, 0).current->ActiveSelf());
    EXPECT_TRUE(Button(0, 0).check->ActiveSelf()) << "three stars";
    EXPECT_FALSE(Button(0, 1).check->ActiveSelf());
    EXPECT_TRUE(Button(0, 3).lockBg->ActiveSelf());
    EXPECT_FALSE(Button(0, 3).winBg->ActiveSelf());
    EXPECT_FALSE(Button(0, 3).stars[0]->gameObject().ActiveSelf()) << "no stars on a locked level";
    EXPECT_TRUE(Button(0, 1).stars[1]->Activated());
    EXPECT_FALSE(Button(0, 1).stars[2]->Activated());
    EXPECT_EQ(Button(0, 4).index->GetText(), "5");

    // Three attempts that must leave level 1 current: a tap on a locked level, its handler called
    // directly, and a tap on the current level. The tap that succeeds comes last because it
    // changes which level is current.
    Tap(*Button(0, 3).button);
    Button(0, 3).OnClicked();  // not even a press that skips the button
    Tap(*Button(0, 1).button);
    EXPECT_EQ(catalogue->CurrentLevel(), catalogue->LevelData()[1]);
    Tap(*Button(0, 2).button);
    EXPECT_EQ(catalogue->CurrentLevel(), catalogue->LevelData()[2]);
    // The stored number is the index in the flat list, counted from zero.
    EXPECT_EQ(StoredInt("level"), 2);
}

TEST_F(LevelListTest, OpenedForTheNextChapterItHasNoWayBackAndShowsThatChapter) {
    Build({{0, 6, 0}, {0, 6, 10}, {0, 6, 15}, {0, 6, 15}}, 5);
    Win(0, 6, 1);  // 6 stars: no guided unlock
    Show(true);
    EXPECT_TRUE(popup->IsEndChapterAndHasNext());
    EXPECT_FALSE(popup->backBtn->ActiveSelf());
    ui->Refresh();
    const auto view = popup->scrollRect->GetComponent<Platform::RectTransform>()->WorldRect();
    EXPECT_TRUE(view.Contains(
        Platform::UiSystem::PressPoint(*StarUnlock(1).GetComponent<Platform::RectTransform>())))
        << "the second chapter's unlock button is in view";

    // Opens the same popup a second time without the end-of-chapter flag, to show that the hidden
    // back button does not stay hidden.
    controller->DismissCurrent(false);
    Show(false);
    EXPECT_TRUE(popup->backBtn->ActiveSelf());
    Tap(*popup->backBtn->GetComponent<Platform::Button>());
    // Gives the popup half a second to close before the stack is read.
    StepFrames(30);
    EXPECT_EQ(controller->Current(), nullptr) << "back closes the list";
}

// With one chapter of three levels the content does not need to scroll: offset 0 and normalized
// position 1 both mean the top. The announcing block comes in addition to the real ones and takes
// the next number, here 2.
TEST_F(LevelListTest, AShortListStaysAtTheTopAndTheLastBlockAnnouncesTheNextChapter) {
    Build({{0, 3, 0}}, 2);
    Show();
    EXPECT_FLOAT_EQ(popup->container->AnchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(popup->scrollRect->VerticalNormalizedPosition(), 1);
    ASSERT_NE(popup->ComingSoon(), nullptr);
    EXPECT_EQ(popup->ComingSoon()->title->GetText(), "章节 2 ");
    EXPECT_TRUE(popup->ComingSoon()->comingSoon->ActiveSelf());
    EXPECT_FALSE(popup->ComingSoon()->locked->ActiveSelf());
    EXPECT_EQ(Block(0).title->GetText(), "章节 1 ");
}

TEST_F(LevelListTest, TheSwitchesFlipTheStoredSettingsAndShowOnOrOff) {
    Build();
    Show();
    EXPECT_EQ(popup->musicText->GetText(), "ON");
    Tap(*popup->musicBtn);
    Tap(*popup->vibrateBtn);
    EXPECT_FALSE(GameData::Music());
    // Sound was not tapped; its staying on shows that each switch changes its own setting.
    EXPECT_TRUE(GameData::Sound());
    EXPECT_FALSE(GameData::Vibration());
    EXPECT_EQ(popup->musicText->GetText(), "OFF");
    EXPECT_FLOAT_EQ(popup->musicText->Alpha(), LevelSelectPopup::kOffAlpha);
    EXPECT_FLOAT_EQ(popup->musicBtn->Alpha(), LevelSelectPopup::kOffAlpha);
    Relaunch();
    EXPECT_FALSE(GameData::Music());
    EXPECT_FALSE(GameData::Vibration());
}

TEST_F(LevelListTest, ScriptsFindTheButtonsByTheirLevelAndChapter) {
    Build();
    catalogue->ChapterData()[1]->SetUnlocked(true);
    Win(0, 3, 1);
    Show();
    // Level names count chapter and level from zero, while the unlock names count chapters from
    // one: "Unlock 3" is the button of Block(2).
    EXPECT_EQ(ui->FindButton("Level c0l2"), Button(0, 2).button);
    Reveal(StarUnlock(2));
    EXPECT_EQ(ui->FindButton("Unlock 3"), &StarUnlock(2));
    EXPECT_EQ(ui->FindButton("AdsUnlock 3"), &AdsUnlock(2));
    EXPECT_EQ(ui->FindButton("Unlock 1"), nullptr) << "the first chapter has none";
}

class LevelListKeysTest : public LevelListTest {
protected:
    // Down and up fall in separate frames, so the interface sees the key held for one frame and
    // released before the next press.
    void Press(Platform::Key key) {
        Platform::Input::KeyDown(key);
        StepFrames(1);
        Platform::Input::KeyUp(key);
        StepFrames(1);
    }
};

TEST_F(LevelListKeysTest, EscapeGoesBackOnlyWhereThereIsAWayBack) {
    struct Case {
        const char* name;
        bool endOfChapter;
        int stars;
        bool closes;
    };
    const Case cases[] = {
        {"from the pause button", false, 0, true},
        {"for the next chapter", true, 0, false},
        {"during the guided unlock", false, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        // Set again for each case, because NextCase builds a new UiSystem.
        ui->navigation = true;
        // Ten stars meet the second chapter's price and start the guided unlock; zero keeps it out
        // of the other two cases.
        GameData::SetStar(c.stars);
        Show(c.endOfChapter);
        Press(Platform::Key::Escape);
        // Leaves time for a closing popup to go, and for one that should stay to prove that it
        // does.
        StepFrames(30);
        EXPECT_EQ(controller->Current() == nullptr, c.closes);
        NextCase();
    }
}

TEST_F(LevelListKeysTest, DuringTheGuidedUnlockTheKeysReachOnlyTheUnlockButton) {
    Build();
    ui->navigation = true;
    Win(0, 4, 3);
    GameData::SetStar(10);
    Show();
    ASSERT_TRUE(popup->TutorialShown());
    // Tries all four directions, since a single one that moved the focus would let the keys past
    // the blocker. The focus must also exist, as Return below acts on it.
    for (Platform::Key key : {Platform::Key::UpArrow, Platform::Key::LeftArrow,
                              Platform::Key::DownArrow, Platform::Key::RightArrow}) {
        Press(key);
        ASSERT_NE(ui->Focused(), nullptr);
        EXPECT_EQ(ui->Focused(), &StarUnlock(1));
    }
    Press(Platform::Key::Return);
    EXPECT_FALSE(Locked(1));
    EXPECT_EQ(GameData::Star(), 0);
}

}  // namespace
}  // namespace GameUiTests
