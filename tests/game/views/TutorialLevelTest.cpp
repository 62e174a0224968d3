// The five tutorial levels: each shipped template played to its win from a
// short script, the order and conditions of their goals, and the shared
// level flow (no countdown, forced outcomes, clean-up).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/core/ServiceLocator.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/Ladder.hpp"
#include "game/views/Player2.hpp"
#include "game/views/ShippedLevelFixture.hpp"
#include "game/views/TutChapter3.hpp"
#include "game/views/TutChapter4.hpp"
#include "game/views/TutLevel1.hpp"
#include "game/views/TutLevel10.hpp"
#include "game/views/TutLevel2.hpp"
#include "game/views/TutMoveHereArea.hpp"
#include "game/views/TutorialSceneFixture.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace {

using GameViewsTests::TutorialSceneTest;
using Lurkwood::Session::RecordedReport;
using Lurkwood::Session::RunResult;
using Lurkwood::Views::CameraController;
using Lurkwood::Views::CanBeGrabbedObject;
using Lurkwood::Views::GameState;
using Lurkwood::Views::Ladder;
using Lurkwood::Views::Player2;
using Lurkwood::Views::TutChapter3;
using Lurkwood::Views::TutChapter4;
using Lurkwood::Views::TutLevel1;
using Lurkwood::Views::TutLevel10;
using Lurkwood::Views::TutLevel2;
using Lurkwood::Views::TutMoveHereArea;
using Lurkwood::Views::TutorialLevel;
using Vantoril::GameCore::ServiceLocator;

// The scripts that finish each shipped tutorial are its stored solutions
// (assets/solutions/<id>.json). Joystick y walks north (+z) under the
// shipped camera rig, at 5 units a second at full tilt.
//   tut_1_1: north-west into area 1, then east along z = 0 into area 2.
//   tut_1_2, tut_3_1: a step north brings the crate (A) into reach; standing
//            still grabs it; walking south drags it into the spot behind.
//   tut_2_1: north into area 1 by the climbing wall, then south-east into
//            area 2.
//   tut_4_1: north into the spot.
struct Completion {
    const char* level;
    // True only for tut_1_1. The other levels must not send OnTutorialCompleted at all.
    bool reportsFirstTutorial;
};

void PrintTo(const Completion& c, std::ostream* os) {
    *os << c.level;
}

class TutorialCompletionTest : public GameViewsTests::ShippedLevelTest,
                               public ::testing::WithParamInterface<Completion> {};

// Keeps the order of the reports, so a place in this list tells what came before what.
std::vector<std::string> Moments(const RunResult& r) {
    std::vector<std::string> out;
    for (const RecordedReport& report : r.analytics) out.push_back(report.moment);
    return out;
}

TEST_P(TutorialCompletionTest, ScriptWinsWithTheWholeTime) {
    const Completion& c = GetParam();
    const RunResult r = Play(c.level, GameViewsTests::StoredScript(c.level), 12);

    EXPECT_EQ(r.outcome, "win");
    EXPECT_EQ(r.endedBy, Lurkwood::Session::EndReason::GameEnd);
    EXPECT_EQ(r.stars, 3);  // the whole 30 s against the thresholds 15/10/5
    ASSERT_TRUE(r.remainingTime.has_value());
    // Tutorials have no countdown, so the time is still whole however long the script took.
    EXPECT_FLOAT_EQ(*r.remainingTime, 30.0f);
    // An opening state, then PlayerPhase, then Ended. This has to be an ASSERT because the lines
    // below index into the list.
    ASSERT_EQ(r.states.size(), 3u);
    EXPECT_EQ(r.states[1].state, GameState::PlayerPhase);
    EXPECT_NEAR(r.states[1].t, 0.0, 1e-5);  // the first move
    EXPECT_EQ(r.states[2].state, GameState::Ended);
    ASSERT_TRUE(r.outcomeTime.has_value());
    EXPECT_NEAR(r.duration - *r.outcomeTime, 2.0, 0.05);  // the end event two seconds later

    const auto moments = Moments(r);
    const auto completed =
        std::find_if(r.analytics.begin(), r.analytics.end(),
                     [](const RecordedReport& a) { return a.moment == "OnTutorialCompleted"; });
    if (!c.reportsFirstTutorial) {
        EXPECT_EQ(completed, r.analytics.end());
        return;
    }
    // Stops here if the report is missing, since `completed` is dereferenced below.
    ASSERT_NE(completed, r.analytics.end());
    EXPECT_EQ(std::count(moments.begin(), moments.end(), "OnTutorialCompleted"), 1);
    EXPECT_EQ(completed->numberName, "step");
    EXPECT_EQ(completed->number, 0);
    EXPECT_FALSE(completed->params.has_value());
    // Between the ended report and the record's scoring of the win.
    const auto at = [&](const char* moment) {
        // Gives the place of the first such report. A moment that never came gets the size of the
        // list, which is past every real place.
        return std::find(moments.begin(), moments.end(), moment) - moments.begin();
    };
    EXPECT_LT(at("OnLevelEnded"), at("OnTutorialCompleted"));
    EXPECT_LT(at("OnTutorialCompleted"), at("OnLevelCompleted"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, TutorialCompletionTest,
                         ::testing::Values(Completion{"tut_1_1", true},
                                           Completion{"tut_1_2", false},
                                           Completion{"tut_2_1", false},
                                           Completion{"tut_3_1", false},
                                           Completion{"tut_4_1", false}));

class TutLevel1OrderTest : public GameViewsTests::ShippedLevelTest {};

TEST_F(TutLevel1OrderTest, TheSecondSpotCountsOnlyAfterTheFirst) {
    // North-east into area 2, and stay there.
    const RunResult early = Play("tut_1_1", R"([{"t": 0.0, "joystick": [0.6, 0.8]},
        {"t": 1.0, "joystick": [0, 0]}])",
                                 5);
    EXPECT_EQ(early.outcome, "none");
    // Standing in area 2 first neither wins nor loses: the level simply stays in play.
    EXPECT_EQ(early.states.back().state, GameState::PlayerPhase);
    ASSERT_TRUE(early.player.has_value());
    // The tilt (0.6, 0.8) has length 1, so at 5 units a second one second covers 3 units east and
    // 4 north.
    EXPECT_NEAR(early.player->x, 3.0f, 0.5f);  // it did stand in area 2

    // Area 2, then west into area 1, then back east into area 2.
    const RunResult late = Play("tut_1_1", R"([{"t": 0.0, "joystick": [0.6, 0.8]},
        {"t": 1.0, "joystick": [0, 0]}, {"t": 1.5, "joystick": [-1, 0]},
        {"t": 2.7, "joystick": [0, 0]}, {"t": 3.2, "joystick": [1, 0]},
        {"t": 4.4, "joystick": [0, 0]}])",
                                10);
    EXPECT_EQ(late.outcome, "win");
    ASSERT_TRUE(late.outcomeTime.has_value());
    // The last leg starts at 3.2 s, so a later win comes from the return to area 2 and not from
    // the first visit at about 1 s. The leg west lasts 1.2 s, which is 6 units, from x = 3 to x =
    // -3, and the last leg covers the same way back.
    EXPECT_GT(*late.outcomeTime, 3.2);
}

// ---- the scripts in a scene of their own ---------------------------------

bool Overlap(const Platform::Bounds& a, const Platform::Bounds& b) {
    for (int i = 0; i < 3; ++i)
        if (a.max[i] < b.min[i] || b.max[i] < a.min[i]) return false;
    return true;
}

// Props sent sliding into a level's spot without the player holding any.
struct Shove {
    const char* name;
    // The template name, from which LoadAny() picks the component type.
    const char* level;
    // Must not be empty: the first one is watched to see whether the shove reaches the spot.
    std::vector<const char*> props;  // all shoved alike
    Platform::Vector3 velocity;
    // False means that the level goes on, not that it is lost.
    bool wins;
};

void PrintTo(const Shove& s, std::ostream* os) {
    *os << s.name;
}

class TutorialShoveTest : public TutorialSceneTest, public ::testing::WithParamInterface<Shove> {
protected:
    // Load() throws if the template lacks the requested component. Names not listed here are taken
    // as TutChapter4, so a template with another level type needs a branch of its own.
    TutorialLevel* LoadAny(const std::string& name) {
        if (name == "Tutorial_1_2") return Load<TutLevel2>(name);
        if (name == "Tutorial_3_1") return Load<TutChapter3>(name);
        return Load<TutChapter4>(name);
    }
};

TEST_P(TutorialShoveTest, OnlyASpotActiveFromTheStartTakesAnUnheldProp) {
    const Shove& s = GetParam();
    TutorialLevel* tutorial = LoadAny(s.level);
    // Goals count only in the player phase, and the first move is what starts it. Without this
    // walk the winning case could not win.
    Walk({-1, 0}, 0.4f);  // the first move, out of the props' way
    ASSERT_EQ(tutorial->State(), GameState::PlayerPhase);
    ASSERT_EQ(tutorial->GetPlayer()->Grabbed(), nullptr);

    // The speed is set once and nothing pushes afterwards, so the props coast into the spot on
    // their own.
    for (const char* prop : s.props) Find<Platform::Rigidbody>(prop)->SetVelocity(s.velocity);
    const Platform::Collider* spot = Find<Platform::Collider>("Area");
    const Platform::Collider* first = Find<Platform::Collider>(s.props.front());
    // Remembered over all 100 frames, 2 s in total, because a prop may slide through the spot and
    // be out of it again by the end.
    bool reached = false;
    for (int frame = 0; frame < 100; ++frame) {
        Seconds(kTutStep);
        reached = reached || Overlap(first->WorldBounds(), spot->WorldBounds());
    }
    // Without this check the cases that expect no win would also pass when the prop stopped short
    // of the spot.
    ASSERT_TRUE(reached) << "the shove must carry the prop into the spot";
    EXPECT_EQ(tutorial->GetPlayer()->Grabbed(), nullptr);
    EXPECT_EQ(tutorial->State() == GameState::Ended, s.wins);
    // The end event follows the outcome by two seconds, so 2.1 s is enough even if the win came in
    // the last frame of the loop.
    Seconds(2.1f);
    // A level still in play raises no end event, hence the empty list. A lost one would have added
    // a false.
    EXPECT_EQ(ended, s.wins ? std::vector<bool>{true} : std::vector<bool>{});
}

INSTANTIATE_TEST_SUITE_P(
    Levels, TutorialShoveTest,
    ::testing::Values(
        // The spot shows only while a prop is held.
        Shove{"TutLevel2", "Tutorial_1_2", {"Crate"}, {0, 0, -13}, false},
        // On from the start: either crate of the tied pair counts.
        Shove{"TutChapter3", "Tutorial_3_1", {"Crate A", "Crate B"}, {0, 0, -13}, true},
        // Only the player counts.
        Shove{"TutChapter4", "Tutorial_4_1", {"Crate"}, {-10, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Loads the level and leaves it in Loading, since no stick has been tilted yet. Each test decides
// for itself when play starts.
class TutLevel2HintTest : public TutorialSceneTest {
protected:
    void SetUp() override {
        TutorialSceneTest::SetUp();
        tutorial = Load<TutLevel2>("Tutorial_1_2");
        hint = Find("Grab hint");
        spot = Find<TutMoveHereArea>("Area");
    }
    TutLevel2* tutorial = nullptr;
    Platform::GameObject* hint = nullptr;
    TutMoveHereArea* spot = nullptr;
};

TEST_F(TutLevel2HintTest, GrabAndReleaseBeforeTheFirstMoveChangeNothing) {
    Player2* player = tutorial->GetPlayer();
    // A real grab without a move: the player starts beside the crate.
    player->transform().SetPosition({0, 0, 1.5f});
    // Standing still beside the crate is enough to grab it, so the player holds something while
    // the level still waits for its first move.
    Seconds(1);
    ASSERT_NE(player->Grabbed(), nullptr);
    EXPECT_EQ(tutorial->State(), GameState::Loading);
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_FALSE(spot->Active());

    // Raised by hand, so only the level's answer to the event is tested and the player need not
    // let go.
    player->OnPlayerRelease.Raise();  // as every release raises it
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_FALSE(spot->Active());
}

TEST_F(TutLevel2HintTest, InPlayHoldingShowsTheSpotAndLettingGoTheHint) {
    Player2* player = tutorial->GetPlayer();
    Walk({-1, 0}, 0.1f);
    ASSERT_EQ(tutorial->State(), GameState::PlayerPhase);
    // One event to raise and what the level must show right after it. Hint and spot are always
    // opposite: while one is on, the other is off.
    struct Step {
        Platform::Event<>* event;
        bool hintShown;
        bool spotActive;
    };
    // Grabbing comes twice to show that the switch works again after a release. It also leaves the
    // hint hidden and the spot on, which the check after the end builds on.
    for (const Step& step :
         {Step{&player->OnPlayerGrab, false, true}, Step{&player->OnPlayerRelease, true, false},
          Step{&player->OnPlayerGrab, false, true}}) {
        step.event->Raise();
        EXPECT_EQ(hint->ActiveSelf(), step.hintShown);
        EXPECT_EQ(spot->Active(), step.spotActive);
    }
    // The release in the middle switched the spot off, and that must make no sound, because
    // nothing was achieved.
    EXPECT_EQ(Feedbacks(), 0);

    // After the end neither event changes anything.
    tutorial->ForceWin(3);
    // During play this release would bring the hint back and switch the spot off, so finding both
    // unchanged shows that the ended level ignores it.
    player->OnPlayerRelease.Raise();
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_TRUE(spot->Active());
}

class TutLevel10Test : public TutorialSceneTest {
protected:
    // Called by the test and not by SetUp(), because a test may want to load the level with an
    // edit to its scene instead. Find() goes through all children, hidden ones included, so the
    // second ladder and hint are found although they are off.
    void Show() {
        tutorial = Load<TutLevel10>("Tutorial_2_1");
        ladder1 = Find("Ladder 1");
        ladder2 = Find("Ladder 2");
        hint1 = Find("Go over wall hint");
        hint2 = Find("Move ladder hint");
        area1 = Find<TutMoveHereArea>("Area 1");
        area2 = Find<TutMoveHereArea>("Area 2");
    }
    // The burst comes on only when an area is switched off with feedback, so this tells a
    // celebrated step from a quiet one.
    bool Burst(TutMoveHereArea* area) const { return area->particle->ActiveSelf(); }

    TutLevel10* tutorial = nullptr;
    Platform::GameObject* ladder1 = nullptr;
    Platform::GameObject* ladder2 = nullptr;
    Platform::GameObject* hint1 = nullptr;
    Platform::GameObject* hint2 = nullptr;
    TutMoveHereArea* area1 = nullptr;
    TutMoveHereArea* area2 = nullptr;
};

TEST_F(TutLevel10Test, TheFirstStepIsQuietTheSecondCelebratedAndTheLaddersTakeTurns) {
    Show();
    EXPECT_TRUE(ladder1->ActiveSelf());
    EXPECT_TRUE(hint1->ActiveSelf());
    EXPECT_FALSE(ladder2->ActiveSelf());
    EXPECT_FALSE(hint2->ActiveSelf());
    EXPECT_TRUE(area1->Active());
    EXPECT_FALSE(area2->Active());
    // Both ladders are counted, although the second is hidden at this point.
    EXPECT_EQ(tutorial->Ladders().size(), 2u);

    // 0.6 s at 5 units a second is about 3 units north.
    Walk({0, 1}, 0.6f);  // into area 1
    EXPECT_FALSE(area1->Active());
    // This read clears the history too, so the count of 1 further down belongs to the second step
    // alone.
    EXPECT_EQ(Feedbacks(), 0);
    EXPECT_FALSE(Burst(area1));
    EXPECT_FALSE(ladder1->ActiveSelf());
    EXPECT_FALSE(hint1->ActiveSelf());
    EXPECT_TRUE(ladder2->ActiveSelf());
    EXPECT_TRUE(hint2->ActiveSelf());
    EXPECT_TRUE(area2->Active());
    EXPECT_EQ(tutorial->State(), GameState::PlayerPhase);

    // Full tilt for one second: 4 units east and 3 south, which undoes the walk north.
    Walk({0.8f, -0.6f}, 1.0f);  // into area 2
    EXPECT_EQ(Feedbacks(), 1);
    EXPECT_TRUE(Burst(area2));
    EXPECT_FALSE(ladder2->ActiveSelf());
    EXPECT_FALSE(hint2->ActiveSelf());
    EXPECT_FALSE(area2->Active());
    EXPECT_EQ(tutorial->State(), GameState::Ended);
}

TEST_F(TutLevel10Test, ASecondLadderAuthoredHiddenIsReadyWhenShown) {
    // The edit runs before Initialize(), so the level meets a ladder that is already hidden, just
    // as if the template had been saved that way.
    tutorial = Load<TutLevel10>("Tutorial_2_1", [this] { Find("Ladder 2")->SetActive(false); });
    Walk({0, 1}, 0.6f);
    Platform::GameObject* shown = Find("Ladder 2");
    // An ASSERT, so the components are looked at only once the first step has really shown the
    // ladder.
    ASSERT_TRUE(shown->ActiveSelf());
    auto* prop = shown->GetComponent<CanBeGrabbedObject>();
    ASSERT_NE(prop->Rigid(), nullptr) << "never initialised";
    // The free mass shows that the prop has been set up and is not being held.
    EXPECT_NEAR(prop->Rigid()->Mass(), CanBeGrabbedObject::kFreeMass, 1e-6f);
    EXPECT_FALSE(shown->GetComponent<Ladder>()->Enabled());  // off for the player phase
}

// The edit puts the player into the spot before the level is initialised, so it is there from the
// first frame without having moved.
TEST_F(TutorialSceneTest, ASpotReachedBeforeTheFirstMoveWaitsForTheNextVisit) {
    auto* tutorial = Load<TutChapter4>("Tutorial_4_1", [this] {
        Find("Player")->transform().SetPosition({0, 0, 2});
    });
    Seconds(0.5f);
    EXPECT_EQ(tutorial->State(), GameState::Loading);
    // The spot must not be used up by this early visit, or the level could no longer be finished.
    EXPECT_TRUE(Find<TutMoveHereArea>("Area")->Active());
    EXPECT_EQ(Feedbacks(), 0);

    // An area reports an arrival once and not the standing in it, so the player has to leave and
    // enter again: about 3 units south from z = 2 to z = -1, then the same way back.
    Walk({0, -1}, 0.6f);  // out
    Walk({0, 1}, 0.6f);   // and back in
    EXPECT_EQ(tutorial->State(), GameState::Ended);
    EXPECT_EQ(Feedbacks(), 1);
}

// ---- the shared flow ------------------------------------------------------

TEST_F(TutorialSceneTest, ForceTimeUpChangesNothingInAnyPhase) {
    auto* tutorial = Load<TutLevel1>("Tutorial_1_1");
    EXPECT_EQ(tutorial->PlayerTimer(), nullptr);
    auto* area1 = Find<TutMoveHereArea>("Area 1");
    // The order matters: the short walk in the second round starts the player phase, and nothing
    // here leads back to Loading.
    for (GameState phase : {GameState::Loading, GameState::PlayerPhase}) {
        if (phase == GameState::PlayerPhase) Walk({0, -1}, 0.1f);
        ASSERT_EQ(tutorial->State(), phase);
        // Read anew in each phase, because only the effect of ForceTimeUp() is of interest and not
        // what the first move does.
        const float started = tutorial->StartTime();
        tutorial->ForceTimeUp();
        // Longer than the two seconds between an outcome and its end event, so an end set off by
        // the call would show up in `ended`.
        Seconds(2.5f);
        EXPECT_EQ(tutorial->State(), phase);
        EXPECT_EQ(tutorial->StartTime(), started);
        EXPECT_TRUE(area1->Active());
        EXPECT_FALSE(tutorial->GetPlayer()->IsTimeUp());
    }
    EXPECT_TRUE(ended.empty());
    // Not one report was sent in either phase, so the call leaves no trace in the analytics.
    EXPECT_TRUE(reports->empty());
}

struct ForcedWin {
    // The number asked for, which may lie outside 0 to 3.
    int star;
    // The number that must be recorded: 5 counts as 3, and -1 counts as 0.
    int stars;
};

class TutorialForceWinTest : public TutorialSceneTest,
                             public ::testing::WithParamInterface<ForcedWin> {};

TEST_P(TutorialForceWinTest, ScoresOneSecondAboveTheAskedThreshold) {
    auto* tutorial = Load<TutChapter4>("Tutorial_4_1");
    Walk({-1, 0}, 0.1f);
    tutorial->ForceWin(GetParam().star);
    EXPECT_EQ(tutorial->State(), GameState::Ended);
    // Asking for 2 has to record a time that reaches the 10 s threshold but not the 15 s one.
    EXPECT_EQ(Record().TempStar(), GetParam().stars);  // thresholds 15/10/5
    EXPECT_EQ(Reported("OnLevelCompleted"), 1);
    // Only the first tutorial sends this report, and this is another one.
    EXPECT_EQ(Reported("OnTutorialCompleted"), 0);

    // The two waits lie on either side of the two-second delay: nothing after 1.9 s, the end event
    // by 2.1 s.
    Seconds(1.9f);
    EXPECT_TRUE(ended.empty());
    Seconds(0.2f);
    EXPECT_EQ(ended, std::vector<bool>{true});
    // A win shifts the camera by half a unit along z. After a loss the offset stays zero, as the
    // ForceLose test checks.
    EXPECT_EQ(tutorial->GetCameraController()->Offset(), Platform::Vector3(0, 0, 0.5f));
}

INSTANTIATE_TEST_SUITE_P(Stars, TutorialForceWinTest,
                         ::testing::Values(ForcedWin{5, 3}, ForcedWin{3, 3}, ForcedWin{2, 2},
                                           ForcedWin{1, 1}, ForcedWin{0, 0}, ForcedWin{-1, 0}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so a
                             // minus sign is spelled out: -1 becomes "Minus1Asked".
                             const int star = info.param.star;
                             return (star < 0 ? "Minus" + std::to_string(-star)
                                              : std::to_string(star)) +
                                    "Asked";
                         });

TEST_F(TutorialSceneTest, AForcedWinOfTheFirstTutorialIsItsCompletionToo) {
    auto* tutorial = Load<TutLevel1>("Tutorial_1_1");
    // Called while the level is still in Loading, so the report needs neither a first move nor a
    // visit to the areas.
    tutorial->ForceWin(2);
    EXPECT_EQ(Reported("OnTutorialCompleted"), 1);
}

TEST_F(TutorialSceneTest, ForceLoseEndsWithoutScoringAndKeepsTheCameraOnItsTarget) {
    auto* tutorial = Load<TutLevel1>("Tutorial_1_1");
    Walk({-1, 0}, 0.1f);
    tutorial->ForceLose();
    EXPECT_EQ(tutorial->State(), GameState::Ended);
    // A loss is still reported as an end, but neither as a completed level nor as a completed
    // tutorial.
    EXPECT_EQ(Reported("OnLevelEnded"), 1);
    EXPECT_EQ(Reported("OnLevelCompleted"), 0);
    EXPECT_EQ(Reported("OnTutorialCompleted"), 0);
    Seconds(2.1f);
    // Exactly one end event, and it carries false.
    EXPECT_EQ(ended, std::vector<bool>{false});
    EXPECT_EQ(tutorial->GetCameraController()->Offset(), Platform::Vector3(0, 0, 0));
}

// After CleanUp no event of the player or of an area still calls the level,
// and the rig is no longer registered; the player never was.
TEST_F(TutorialSceneTest, CleanUpLeavesNoSubscriptionAndNoService) {
    struct Case {
        const char* level;
        // A function and not a loaded level, so that each template is loaded only when its turn
        // comes and stands alone in the scene. Load() also overwrites `root` and `level`, which
        // hold one level at a time.
        std::function<TutorialLevel*()> load;
    };
    const std::vector<Case> cases = {
        {"Tutorial_1_1", [this] { return Load<TutLevel1>("Tutorial_1_1"); }},
        {"Tutorial_1_2", [this] { return Load<TutLevel2>("Tutorial_1_2"); }},
        {"Tutorial_2_1", [this] { return Load<TutLevel10>("Tutorial_2_1"); }},
        {"Tutorial_3_1", [this] { return Load<TutChapter3>("Tutorial_3_1"); }},
        {"Tutorial_4_1", [this] { return Load<TutChapter4>("Tutorial_4_1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TutorialLevel* tutorial = c.load();
        EXPECT_TRUE(ServiceLocator::IsRegistered<CameraController>());
        EXPECT_FALSE(ServiceLocator::IsRegistered<Player2>());
        tutorial->CleanUp();
        // TearDown() cleans up whatever `level` points to, so it is cleared to keep this level
        // from being cleaned up a second time or used after its scene is destroyed.
        level = nullptr;

        Player2* player = tutorial->GetPlayer();
        EXPECT_EQ(player->OnPlayerMove.Count(), 0u);
        EXPECT_EQ(player->OnPlayerGrab.Count(), 0u);
        EXPECT_EQ(player->OnPlayerRelease.Count(), 0u);
        // The argument takes in inactive objects as well, so areas on hidden parts of the level
        // are checked too.
        for (auto* area : root->GetComponentsInChildren<TutMoveHereArea>(true)) {
            EXPECT_EQ(area->OnPlayerEnter.Count(), 0u) << area->gameObject().Name();
            EXPECT_EQ(area->OnCanBeGrabbedEnter.Count(), 0u) << area->gameObject().Name();
        }
        EXPECT_FALSE(ServiceLocator::IsRegistered<CameraController>());
        // Comes last, because the player and the areas checked above belong to this root.
        // Destroying it at once leaves nothing behind for the next case.
        engine->DestroyImmediate(root);
    }
}

}  // namespace
