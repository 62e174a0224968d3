// The in-level controls as a popup: where the countdown bar puts its star
// marks and when they are lit or ticked, the countdown held while another
// popup covers the controls, the skin row leaving with the first move, and
// the reload button's interstitial rule.
#include "ResultPopupFixture.hpp"

#include "game/ui/LevelControls.hpp"
#include "game/ui/LevelTimer.hpp"
#include "platform/ui/UiSlider.hpp"

namespace GameUiTests {
namespace {

using Lurkwood::UI::LevelControls;
using Lurkwood::UI::LevelTimer;
using Lurkwood::UI::MainPopup;

// Adds a second popup stack, `stack`, beside the inherited `controller`, and its `controls` member
// is the LevelControls that hides the base fixture's popup of that name. `main`, `stack` and
// `timer` stay null until Open runs, so a test calls Open before it uses them or the Mark helpers.
class MainPopupTest : public ResultPopupTest {
protected:
    // The controls of `record` on a stack of their own, shown as the
    // interface shows them when the level starts.
    void Open(LevelData* record) {
        catalogue->SetCurrentLevel(record);
        level = std::make_unique<ResultLevel>(record);
        // A new ResultLevel says Ended; a level that is just starting has to say Loading.
        level->state = Lurkwood::Views::GameState::Loading;
        Vantoril::GameCore::ServiceLocator::Unregister<Lurkwood::Views::ILevel>();
        Vantoril::GameCore::ServiceLocator::Register<Lurkwood::Views::ILevel>(level.get());
        timer = level->timer.get();

        Platform::GameObject* root = Create("Level screens");
        root->AddComponent<Platform::Canvas>();
        stack = root->AddComponent<PopupController>();
        // Initialize is called by hand further down, once the popups under this root exist and
        // MainPopup is bound.
        stack->manualInitialize = true;
        Platform::GameObject* o = Create("MainPopup", root);
        main = o->AddComponent<MainPopup>();
        main->doneBtn = MakeButton("Done", o);
        main->reloadBtn = MakeButton("Reload", o);
        main->skinButtons = Create("Skins", o);
        main->skinButtons->AddComponent<Platform::RectTransform>();
        Platform::GameObject* bar = Create("Timer", o);
        bar->AddComponent<Platform::RectTransform>();
        main->levelTimer = bar->AddComponent<LevelTimer>();
        // MarkX is measured against this width: a threshold at half the level's time puts its mark
        // at 300.
        main->levelTimer->width = 600;
        main->levelTimer->slider = Create("Bar", bar)->AddComponent<Platform::UiSlider>();
        // The order of the marks matters: index 0, 1 and 2 stand for one, two and three stars, and
        // the tests pair them with the thresholds by index.
        for (int i = 0; i < 3; ++i) {
            Platform::GameObject* s = Create(("Mark" + std::to_string(i)).c_str(), bar);
            s->AddComponent<Platform::RectTransform>();
            auto* star = s->AddComponent<Star>();
            star->enableImage = Create("On", s);
            star->disableImage = Create("Off", s);
            star->checkImage = Create("Tick", s);
            main->levelTimer->stars.push_back(star);
        }
        Create("Hint", root)->AddComponent<HintPopup>();
        // The controls are initialized on the level first, then bound to the popup, and the popup
        // is shown last.
        controls.Initialize(*level);
        main->Bind(*level, controls);
        stack->Initialize();
        stack->Show<MainPopup>(false);
    }
    void TearDown() override {
        // `stack` is null when a test never opened one or has cleaned it up itself. Both clean-ups
        // run before the base teardown, while the level and its timer still exist.
        if (stack) stack->CleanUp();
        controls.CleanUp();
        ResultPopupTest::TearDown();
    }
    // Counts the player's time down to `remaining` seconds.
    void CountDownTo(float remaining) {
        // Time is written straight into the timer and the event raised by hand, so marks and bar
        // follow without a frame passing.
        timer->Remaining = remaining;
        timer->OnChanged.Raise(*timer);
    }
    Star& Mark(int i) { return *main->levelTimer->stars[static_cast<std::size_t>(i)]; }
    float MarkX(int i) {
        return Mark(i).GetComponent<Platform::RectTransform>()->AnchoredPosition().x;
    }

    PopupController* stack = nullptr;
    MainPopup* main = nullptr;
    LevelControls controls;
    // Borrowed from `level`, so another Open makes the old pointer invalid and replaces it.
    Vantoril::GameCore::Timer* timer = nullptr;
};

TEST_F(MainPopupTest, MarksSitAtTheirThresholdsShareAndGoDarkBelowIt) {
    LevelData* record = Level(1);
    Open(record);
    const float time = record->Time();
    const float thresholds[] = {record->OneStar(), record->TwoStar(), record->ThreeStar()};
    // The thresholds are seconds remaining, so a mark's place is its share of the whole time
    // multiplied by the bar's width.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(MarkX(i), 600 * thresholds[i] / time);
    struct Case {
        float remaining;
        bool lit[3];
    };
    const Case cases[] = {
        {time, {true, true, true}},
        {thresholds[2], {true, true, true}},  // exactly at a threshold: still lit
        {thresholds[2] - 0.01f, {true, true, false}},
        {thresholds[0] - 0.01f, {false, false, false}},
    };
    // The cases run downwards in time. A hundredth of a second below the highest threshold darkens
    // the third mark alone, and the same step below the lowest leaves all three dark.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        CountDownTo(c.remaining);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Mark(i).Activated(), c.lit[i]) << i;
        EXPECT_FLOAT_EQ(main->levelTimer->slider->Value(), c.remaining / time);
    }
}

TEST_F(MainPopupTest, ATwoStarBestTicksTheFirstTwoMarksWhateverTheCountdown) {
    // The best is stored before the controls are built. Ticks follow that record and not the
    // clock, which is why they are checked at full time and at zero.
    Level(1)->GainStar(2);
    Open(Level(1));
    for (float remaining : {Level(1)->Time(), 0.0f}) {
        CountDownTo(remaining);
        EXPECT_TRUE(Mark(0).checkImage->ActiveSelf());
        EXPECT_TRUE(Mark(1).checkImage->ActiveSelf());
        EXPECT_FALSE(Mark(2).checkImage->ActiveSelf());
    }
}

TEST_F(MainPopupTest, TheCountdownHoldsWhileAPopupCoversTheControls) {
    Open(Level(1));
    // Neither the showing nor the dismissal is animated, so the timer's state can be read at once.
    stack->Show<HintPopup>(false, ShowAction::PauseCurrent);
    EXPECT_TRUE(timer->IsPaused());
    stack->DismissCurrent(false);
    EXPECT_FALSE(timer->IsPaused());
}

TEST_F(MainPopupTest, TheFirstMoveSendsTheSkinRowAwayAndShowsDone) {
    Open(Level(1));
    int hidden = 0;
    main->OnSkinButtonsHidden += Platform::Listener<>(this, "skins", [&hidden] { ++hidden; });
    StepFrames(2);
    EXPECT_FALSE(main->doneBtn->gameObject().ActiveSelf());
    EXPECT_EQ(hidden, 0);
    level->OnGameStartEvent.Raise();
    // Long enough for the slide to finish: the row is still active while it moves, and the event
    // must have come exactly once by the end.
    StepFrames(40);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(main->skinButtons->ActiveSelf()) << "slid off, then switched off";
    EXPECT_TRUE(main->doneBtn->gameObject().ActiveSelf());
}

TEST_F(MainPopupTest, ReloadAsksForAnInterstitialExceptOnATutorial) {
    mediation->interstitialReady = true;
    // The ordinary level goes first and the tutorial second, so the single reload counted after
    // the loop belongs to the first pass.
    for (int i : {1, 0}) {
        SCOPED_TRACE(i);
        const int before = Interstitials();
        Open(Level(i));
        StepFrames(2);
        Tap(main->reloadBtn);
        EXPECT_EQ(Interstitials() - before, i == 0 ? 0 : 1);
        stack->CleanUp();
        controls.CleanUp();
        // The next pass builds a new stack. Null keeps TearDown from cleaning this one a second
        // time.
        stack = nullptr;
    }
    EXPECT_EQ(Reloads(), 1) << "a tutorial has no reload button";
}

}  // namespace
}  // namespace GameUiTests
