// The win, lose and hint popups' rules: what a result offers, what a rewarded
// advertisement grants, when leaving asks for an interstitial, where next and
// skip lead, and when the rating prompt comes up.
#include "ResultPopupFixture.hpp"

#include "framework/data/GameData.hpp"

namespace GameUiTests {
namespace {

using Vantoril::DataStorage::GameData;

TEST_F(ResultPopupTest, AWinOffersTheBonusOnlyBelowThreeStarsWithAnAdvertisementReady) {
    struct Case {
        int stars;
        bool ready;
        bool offered;
    };
    // Each refusal has one cause: two stars fail for want of an advertisement, three stars
    // although one is ready.
    for (Case c : {Case{1, true, true}, Case{2, false, false}, Case{3, true, false}}) {
        SCOPED_TRACE(c.stars);
        mediation->rewardedReady = c.ready;
        Win(Level(1), c.stars);
        SettleWin();
        EXPECT_EQ(win->RewardedOffered(), c.offered);
        EXPECT_EQ(win->bonusStarBtn->GetComponent<Platform::Image>()->Grayscale(), !c.offered);
        EXPECT_TRUE(win->bonusStarBtn->gameObject().ActiveSelf()) << "shown greyed, not hidden";
        EXPECT_EQ(LitStars(), c.stars);
        // The count keeps growing over the cases, so the tap is judged by the difference. A greyed
        // button can still be pressed and must ask for nothing.
        const int asked = mediation->Count("ShowRewarded");
        Tap(win->bonusStarBtn);
        EXPECT_EQ(mediation->Count("ShowRewarded"), asked + (c.offered ? 1 : 0));
    }
}

TEST_F(ResultPopupTest, TheBonusLightsTheMissingStarsOneByOneAndTheWayOnSkipsTheInterstitial) {
    // An interstitial is ready too, so the zero expected at the end comes from the reward and not
    // from an empty adapter.
    mediation->rewardedReady = mediation->interstitialReady = true;
    Win(Level(1), 1);
    SettleWin();
    // Read after the win has stored its one star, so going from one to three adds 2.
    const int total = GameData::Star();
    Tap(win->bonusStarBtn);
    WatchReward();
    EXPECT_EQ(Level(1)->Star(), 3) << "stored with three stars";
    EXPECT_EQ(GameData::Star(), total + 2);
    EXPECT_TRUE(win->Animating());
    EXPECT_EQ(LitStars(), 2) << "the second star first";
    // The third star is still dark after these 20 frames and lit after 15 more, so the half second
    // has to end in between.
    StepFrames(20);
    EXPECT_EQ(LitStars(), 2);
    StepFrames(15);
    EXPECT_EQ(LitStars(), 3) << "the third half a second later";
    SettleWin();
    EXPECT_TRUE(win->bonusStarBtn->GetComponent<Platform::Image>()->Grayscale());
    Tap(win->nextBtn);
    EXPECT_EQ(Interstitials(), 0) << "a rewarded advertisement was watched here";
    EXPECT_EQ(catalogue->CurrentLevel(), Level(2));
    EXPECT_EQ(Reloads(), 1);
}

TEST_F(ResultPopupTest, LeavingAResultAsksForAnInterstitialExceptAfterARewardOrFromATutorial) {
    mediation->interstitialReady = true;
    struct Case {
        const char* name;
        int level;
        bool won;
        bool next;  // next (won) or replay / retry
        int interstitials;
    };
    // The level is an index for Level(), where 0 is the tutorial. Win and End set the current
    // level again, so a "next" in one case does not shift the following ones.
    const Case cases[] = {
        {"next", 1, true, true, 1},
        {"replay", 1, true, false, 1},
        {"tutorial next", 0, true, true, 0},
        {"retry", 1, false, false, 1},
        {"tutorial retry", 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Interstitials(), reloads = Reloads();
        if (c.won) {
            Win(Level(c.level), 2);
            // Tapped before SettleWin on purpose: the press must not be remembered and reload
            // later.
            Tap(win->nextBtn);
            EXPECT_EQ(Reloads(), reloads) << "ignored while the stars count up";
            SettleWin();
            Tap(c.next ? win->nextBtn : win->reloadBtn);
        } else {
            End<LosePopup>(Level(c.level));
            Tap(lose->retryBtn);
        }
        EXPECT_EQ(Interstitials() - before, c.interstitials);
        EXPECT_EQ(Reloads(), reloads + 1);
    }
}

TEST_F(ResultPopupTest, NextIntoALockedChapterOpensTheLevelListAtItInstead) {
    // Level(2) is the last of its chapter, and the next one lies behind 100 stars while the player
    // holds 3. The list is opened with true, and the current level stays where it was.
    Win(Level(2), 3);
    SettleWin();
    Tap(win->nextBtn);
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(list->opened.has_value());
    EXPECT_TRUE(*list->opened);
    EXPECT_EQ(controller->Current(), list);
    EXPECT_EQ(Reloads(), 0);
    EXPECT_EQ(catalogue->CurrentLevel(), Level(2));
}

TEST_F(ResultPopupTest, ATutorialWinShowsNoStarsAndOnlyTheNextButton) {
    // Zero stars make Win skip GainStar, so the record is untouched by this win.
    Win(Level(0), 0);
    SettleWin();
    for (Star* s : win->stars) EXPECT_FALSE(s->gameObject().ActiveSelf());
    EXPECT_TRUE(win->nextBtn->gameObject().ActiveSelf());
    for (auto* b : {win->bonusStarBtn, win->reloadBtn, win->pauseBtn})
        EXPECT_FALSE(b->gameObject().ActiveSelf()) << b->gameObject().Name();
}

TEST_F(ResultPopupTest, TheRatingPromptComesUpOnTheFourthWinOnly) {
    for (int winCount = 1; winCount <= 5; ++winCount) {
        SCOPED_TRACE(winCount);
        // Winning the same level again counts as another win, so five rounds on one level are
        // enough to pass the fourth and see that the fifth stays quiet.
        Win(Level(1), 2);
        SettleWin();
        EXPECT_EQ(GameData::LevelWinCount(), winCount);
        EXPECT_EQ(controller->Current() == rate, winCount == 4);
        // Cleared by hand, so the fifth round does not find the prompt left over from the fourth.
        if (controller->Current() == rate) controller->Dismiss(*rate, false);
    }
}

TEST_F(ResultPopupTest, TheLoseOffersTheHintOnlyWhileLockedAndGreysTheAdvertisementButtons) {
    struct Case {
        bool ready, hinted;
        bool hintShown;
    };
    // The hinted case has to come last, because the hint stays on the level's record and would
    // hide the button in the cases after it.
    for (Case c : {Case{true, false, true}, Case{false, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.ready << c.hinted);
        mediation->rewardedReady = c.ready;
        if (c.hinted) Level(1)->OnLevelHint();
        End<LosePopup>(Level(1));
        EXPECT_EQ(lose->hintButton->gameObject().ActiveSelf(), c.hintShown);
        EXPECT_TRUE(lose->skipButton->gameObject().ActiveSelf());
        EXPECT_EQ(lose->skipAdsBtnImage->Grayscale(), !c.ready);
        const int asked = mediation->Count("ShowRewarded");
        Tap(lose->skipButton);
        EXPECT_EQ(mediation->Count("ShowRewarded"), asked + (c.ready ? 1 : 0));
    }
}

TEST_F(ResultPopupTest, AHintBoughtAfterALossShowsTheHintAndGotItReplays) {
    mediation->rewardedReady = mediation->interstitialReady = true;
    End<LosePopup>(Level(1));
    Tap(lose->hintButton);
    // Closed with no reward raised before it, unlike WatchReward. The popup must stay up and its
    // hint button must work a second time.
    mediation->OnRewardedClosed.Raise();
    RunHandlers(2);
    EXPECT_EQ(controller->Current(), lose) << "closed without a reward: nothing changes";
    Tap(lose->hintButton);
    WatchReward();
    EXPECT_TRUE(Level(1)->Hinted());
    EXPECT_EQ(controller->Current(), hint);
    // Looks through the whole stack, since a popup can lie beneath the current one; seeing the
    // hint on top would not prove that the lose popup has gone.
    EXPECT_EQ(std::find(controller->Stack().begin(), controller->Stack().end(), lose),
              controller->Stack().end())
        << "the lose popup made way";
    // Gives the hint popup time to grow in before its button is tapped.
    StepFrames(20);
    Tap(hint->gotItBtn);
    EXPECT_EQ(Reloads(), 1);
    EXPECT_EQ(Interstitials(), 0);
}

TEST_F(ResultPopupTest, ASkipPassesTheLevelAndPlaysTheNextOrOpensTheLockedChapter) {
    mediation->rewardedReady = true;
    // First a skip with an open level after it: Level(1) leads to Level(2) with one reload.
    End<LosePopup>(Level(1));
    Tap(lose->skipButton);
    WatchReward();
    EXPECT_TRUE(Level(1)->WonOnce()) << "passed with no stars";
    EXPECT_EQ(Level(1)->Star(), 0);
    EXPECT_EQ(catalogue->CurrentLevel(), Level(2));
    EXPECT_EQ(Reloads(), 1);

    // Then a skip from the chapter's last level: the next chapter is locked, so the list opens and
    // the reload count stays at 1.
    End<LosePopup>(Level(2));
    Tap(lose->skipButton);
    WatchReward();
    ASSERT_TRUE(list->opened.has_value());
    EXPECT_TRUE(*list->opened);
    EXPECT_EQ(Reloads(), 1);
}

TEST_F(ResultPopupTest, GotItDuringPlayReturnsToTheRunningLevel) {
    End<LosePopup>(Level(1));  // the level under test, then back to playing
    // Set after End, which makes a new level whose state is Ended. The state and the controls
    // beneath are what set this case apart from a hint seen after a loss, where the same button
    // replays.
    level->state = Lurkwood::Views::GameState::PlayerPhase;
    controller->Show(*controls, false, ShowAction::DismissCurrent);
    // Pauses the controls instead of dismissing them, so they are still there to return to.
    controller->Show<HintPopup>(false, ShowAction::PauseCurrent);
    Tap(hint->gotItBtn);
    EXPECT_EQ(controller->Current(), controls);
    EXPECT_EQ(Reloads(), 0);
}

}  // namespace
}  // namespace GameUiTests
