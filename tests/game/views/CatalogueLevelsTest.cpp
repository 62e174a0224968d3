// The catalogue's ordinary levels played from scripted input over the shipped
// assets: each level's solution wins, doing nothing loses to the first
// pursuer, and the traps a level sets lose to a pursuer that climbs in with a
// ladder. The scripts are exact moves in game time, made for the layouts as
// shipped: a layout change needs its script played again.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/views/ShippedLevelFixture.hpp"

namespace {

using GameViewsTests::kMoveThenDone;
using Lurkwood::Session::EndReason;
using Lurkwood::Session::TurnRoute;

// Moves are kept apart from the Done press so that one route can be ended at
// different times, or left to the countdown.
std::string Script(const char* moves, std::optional<double> doneAt) {
    std::string events = std::string("[") + moves;
    if (doneAt) events += ", {\"t\": " + std::to_string(*doneAt) + ", \"press\": \"done\"}";
    return events + "]";
}

// Walking about in a level without pursuers.
constexpr const char* kWalk1_01 =
    R"({"t": 0.0, "joystick": [0, 1]}, {"t": 1.0, "joystick": [0, 0]})";

// Out of the doorway up to the crate, a grab, and back in: the crate follows
// into the doorway.
constexpr const char* kSolve1_02 =
    R"({"t": 0.0, "joystick": [0, 1]}, {"t": 1.0, "joystick": [0, 0]},
       {"t": 1.7, "joystick": [0, -1]}, {"t": 2.2, "joystick": [0, 0]})";

// The east crate as in 1-02. The north one is first pulled in line with the
// doorway; the player then walks far enough off for the sensor to lose it,
// so that coming back to its near side targets it again.
constexpr const char* kSolve1_03 =
    R"({"t": 0.0, "joystick": [1, 0]}, {"t": 1.0, "joystick": [0, 0]},
       {"t": 1.7, "joystick": [-1, 0]}, {"t": 2.2, "joystick": [0, 0]},
       {"t": 2.5, "joystick": [-1, 0]}, {"t": 2.84, "joystick": [0, 1]},
       {"t": 3.84, "joystick": [-1, 0]}, {"t": 4.14, "joystick": [0, 0]},
       {"t": 4.84, "joystick": [1, 0]}, {"t": 5.43, "joystick": [0, 0]},
       {"t": 5.6, "joystick": [0.874, -0.486]}, {"t": 6.01, "joystick": [-1, 0]},
       {"t": 6.57, "joystick": [0, 0]}, {"t": 7.3, "joystick": [0, -1]},
       {"t": 7.75, "joystick": [0, 0]}, {"t": 8.2, "joystick": [0, -1]},
       {"t": 8.4, "joystick": [0, 0]})";

// The ladder pulled to the back of the shelter, then round it and out for
// the crate, which is pulled into the doorway.
constexpr const char* kSolve2_01 =
    R"({"t": 0.0, "joystick": [0, 1]}, {"t": 1.0, "joystick": [0, 0]},
       {"t": 1.7, "joystick": [0, -1]}, {"t": 3.0, "joystick": [0, 0]},
       {"t": 3.2, "joystick": [1, 0]}, {"t": 3.4, "joystick": [0, 1]},
       {"t": 4.1, "joystick": [-1, 0]}, {"t": 4.3, "joystick": [0, 1]},
       {"t": 5.6, "joystick": [0, 0]}, {"t": 6.3, "joystick": [0, -1]},
       {"t": 7.4, "joystick": [0, 0]})";

// Through the store to the yard crate, which is pulled into the outer
// doorway.
constexpr const char* kSolve2_02 =
    R"({"t": 0.0, "joystick": [0, 1]}, {"t": 2.0, "joystick": [0, 0]},
       {"t": 2.7, "joystick": [0, -1]}, {"t": 3.15, "joystick": [0, 0]})";

// The yard ladder into the shelter as in 2-01, the nook shut from within by
// pulling its crate out, and the yard crate into the shelter's doorway.
constexpr const char* kSolve2_03 =
    R"({"t": 0.0, "joystick": [0, 1]}, {"t": 1.0, "joystick": [0, 0]},
       {"t": 1.7, "joystick": [0, -1]}, {"t": 3.0, "joystick": [0, 0]},
       {"t": 3.2, "joystick": [1, 0]}, {"t": 3.4, "joystick": [0, 1]},
       {"t": 4.1, "joystick": [-1, 0]}, {"t": 4.3, "joystick": [0, 1]},
       {"t": 5.42, "joystick": [-0.898, 0.439]}, {"t": 6.92, "joystick": [0, 1]},
       {"t": 7.6, "joystick": [0, 0]}, {"t": 8.3, "joystick": [0, -1]},
       {"t": 8.8, "joystick": [0, 0]}, {"t": 8.9, "joystick": [0.908, -0.419]},
       {"t": 10.4, "joystick": [0, 1]}, {"t": 10.7, "joystick": [0, 0]},
       {"t": 11.4, "joystick": [0, -1]}, {"t": 12.65, "joystick": [0, 0]})";

// West into the arena wall through the key (the wall fixes where the walk
// back starts), back to the line of both doorways at half speed for the last
// stretch, north through the door to the crate, and all the way back with
// it. The last step keeps the player out of reach of a pursuer that comes up
// to the crate.
constexpr const char* kSolve3_01 =
    R"({"t": 0.0, "joystick": [0, 1]}, {"t": 1.0, "joystick": [-1, 0]},
       {"t": 3.2, "joystick": [1, 0]}, {"t": 4.7, "joystick": [0.5, 0]},
       {"t": 5.3, "joystick": [0, 1]}, {"t": 7.7, "joystick": [0, 0]},
       {"t": 8.4, "joystick": [0, -1]}, {"t": 10.5, "joystick": [0, 0]},
       {"t": 11.0, "joystick": [0, -1]}, {"t": 11.2, "joystick": [0, 0]})";

// The tied crate dragged north-east, with the ladder in tow. Back along the
// north wall into its west corner, then one long diagonal that slides along
// the shelter's front into the doorway and on into the shelter's south-east
// corner; from there to the push zone's foot, and up it behind the crate.
constexpr const char* kSolve3_02 =
    R"({"t": 0.0, "joystick": [1, 0]}, {"t": 0.3, "joystick": [0, 1]},
       {"t": 1.4, "joystick": [0, 0]}, {"t": 2.1, "joystick": [0.6, 0.8]},
       {"t": 3.8, "joystick": [0, 0]}, {"t": 3.9, "joystick": [0, 1]},
       {"t": 4.5, "joystick": [-1, 0]}, {"t": 8.0, "joystick": [0.6, -0.8]},
       {"t": 13.5, "joystick": [-0.5, 0]}, {"t": 14.4, "joystick": [0, 1]},
       {"t": 15.04, "joystick": [0, 0]})";

struct SolvedCase {
    const char* name;
    const char* level;
    const char* moves;
    std::optional<double> doneAt;  // none: the countdown runs out
    int stars;
    std::optional<TurnRoute> firstRoute;  // none: the level has no pursuers
    const char* logged;                   // a line the run must log, or null
};

void PrintTo(const SolvedCase& c, std::ostream* os) {
    *os << c.name;
}

class SolvedLevelTest : public GameViewsTests::ShippedLevelTest,
                        public ::testing::WithParamInterface<SolvedCase> {};

TEST_P(SolvedLevelTest, WinsWithTheExpectedStars) {
    const SolvedCase& c = GetParam();
    const auto r = Play(c.level, Script(c.moves, c.doneAt), 60);
    EXPECT_EQ(r.outcome, "win");
    EXPECT_EQ(r.stars, c.stars);
    if (c.firstRoute) {
        ASSERT_FALSE(r.turns.empty());
        EXPECT_EQ(r.turns[0].pursuer, "Pursuer 1");
        EXPECT_EQ(r.turns[0].route, *c.firstRoute);
    } else {
        EXPECT_TRUE(r.turns.empty());
    }
    if (c.logged) {
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, c.logged)) << c.logged;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, SolvedLevelTest,
    ::testing::Values(
        SolvedCase{"Level1_01", "1-01", kWalk1_01, 2.0, 3, std::nullopt, nullptr},
        SolvedCase{"Level1_02", "1-02", kSolve1_02, 3.0, 3, TurnRoute::Partial, nullptr},
        // The same shut doorway with less and less time left, against the
        // record's thresholds 15, 10 and 5.
        SolvedCase{"Level1_02DoneWith12Left", "1-02", kSolve1_02, 18.0, 2, TurnRoute::Partial,
                   nullptr},
        SolvedCase{"Level1_02DoneWith8Left", "1-02", kSolve1_02, 22.0, 1, TurnRoute::Partial,
                   nullptr},
        SolvedCase{"Level1_02CountdownRunsOut", "1-02", kSolve1_02, std::nullopt, 0,
                   TurnRoute::Partial, nullptr},
        SolvedCase{"Level1_03", "1-03", kSolve1_03, 8.9, 3, TurnRoute::Partial, nullptr},
        SolvedCase{"Level2_01", "2-01", kSolve2_01, 8.0, 3, TurnRoute::Partial, nullptr},
        SolvedCase{"Level2_02", "2-02", kSolve2_02, 4.0, 3, TurnRoute::Partial, nullptr},
        SolvedCase{"Level2_03", "2-03", kSolve2_03, 13.2, 3, TurnRoute::Partial, nullptr},
        SolvedCase{"Level3_01", "3-01", kSolve3_01, 11.7, 3, TurnRoute::Partial,
                   "Store door opened with Store key"},
        // The tethered ladder is still worth a try to the first pursuer; the
        // rope keeps it from every wall.
        SolvedCase{"Level3_02", "3-02", kSolve3_02, 18.0, 3, TurnRoute::Ladder,
                   "Ladder 1 held back by its rope: it stays where it stopped"}),
    [](const auto& info) { return std::string(info.param.name); });

class IdleLevelTest : public GameViewsTests::ShippedLevelTest,
                      public ::testing::WithParamInterface<const char*> {};

// Every doorway starts open, so the first pursuer walks straight in and the
// others never get a turn.
TEST_P(IdleLevelTest, FirstPursuerWalksStraightToThePlayer) {
    const auto r = Play(GetParam(), kMoveThenDone, 20);
    EXPECT_EQ(r.outcome, "lost");
    EXPECT_EQ(r.stars, 0);
    ASSERT_EQ(r.turns.size(), 1u);
    EXPECT_EQ(r.turns[0].pursuer, "Pursuer 1");
    EXPECT_EQ(r.turns[0].route, TurnRoute::Direct);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, IdleLevelTest,
                         ::testing::Values("1-02", "1-03", "2-01", "2-02", "2-03", "3-01", "3-02"),
                         [](const auto& info) {
                             std::string name = std::string("Level") + info.param;
                             name[name.find('-')] = '_';
                             return name;
                         });

// Half solutions: each shuts the way in that looks like the whole job.
// Which wall the ladder goes up hangs on where exactly the player stands, so
// only the ladder is checked.
struct TrapCase {
    const char* name;
    const char* level;
    const char* moves;
    double doneAt;
    const char* ladder;
};

void PrintTo(const TrapCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelTrapTest : public GameViewsTests::ShippedLevelTest,
                      public ::testing::WithParamInterface<TrapCase> {};

TEST_P(LevelTrapTest, FirstPursuerClimbsInWithALadder) {
    const TrapCase& c = GetParam();
    const auto r = Play(c.level, Script(c.moves, c.doneAt), 40);
    EXPECT_EQ(r.outcome, "lost");
    ASSERT_EQ(r.turns.size(), 1u);
    EXPECT_EQ(r.turns[0].pursuer, "Pursuer 1");
    EXPECT_EQ(r.turns[0].route, TurnRoute::Ladder);
    EXPECT_EQ(r.turns[0].ladder, c.ladder);
    EXPECT_FALSE(r.turns[0].fallback);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, LevelTrapTest,
    ::testing::Values(
        // The store's own crate pulled into the inner doorway leaves the
        // store, and its ladder, open.
        TrapCase{"Level2_02InnerDoorway", "2-02",
                 R"({"t": 0.0, "joystick": [0, 1]}, {"t": 0.9, "joystick": [1, 0]},
                    {"t": 1.2, "joystick": [0, 0]}, {"t": 1.9, "joystick": [-1, 0]},
                    {"t": 2.1, "joystick": [0, -1]}, {"t": 2.7, "joystick": [0, 0]})",
                 3.5, "Ladder 1"},
        // As in 2-01: the ladder in and the shelter shut, but the nook left
        // open.
        TrapCase{"Level2_03NookLeftOpen", "2-03",
                 R"({"t": 0.0, "joystick": [0, 1]}, {"t": 1.0, "joystick": [0, 0]},
                    {"t": 1.7, "joystick": [0, -1]}, {"t": 3.0, "joystick": [0, 0]},
                    {"t": 3.2, "joystick": [1, 0]}, {"t": 3.4, "joystick": [0, 1]},
                    {"t": 4.1, "joystick": [-1, 0]}, {"t": 4.3, "joystick": [0, 1]},
                    {"t": 5.8, "joystick": [0, 0]}, {"t": 6.5, "joystick": [0, -1]},
                    {"t": 7.75, "joystick": [0, 0]})",
                 8.3, "Nook ladder"},
        // The tied crate pulled into the doorway brings its ladder along.
        TrapCase{"Level3_02TiedCrateInTheDoorway", "3-02",
                 R"({"t": 0.0, "joystick": [1, 0]}, {"t": 0.3, "joystick": [0, 1]},
                    {"t": 1.4, "joystick": [0, 0]}, {"t": 2.1, "joystick": [0, -1]},
                    {"t": 3.15, "joystick": [0, 0]})",
                 4.0, "Ladder 1"},
        // The push zone shuts the doorway, but the tied crate where it lies
        // lets the ladder reach the shelter's front.
        TrapCase{"Level3_02PushZoneOnly", "3-02",
                 R"({"t": 0.0, "joystick": [-0.6, -0.8]}, {"t": 1.8, "joystick": [0.5, 0]},
                    {"t": 2.7, "joystick": [0, 1]}, {"t": 3.34, "joystick": [0, 0]})",
                 6.4, "Ladder 1"}),
    [](const auto& info) { return std::string(info.param.name); });

class NarrowSlotTest : public GameViewsTests::ShippedLevelTest {};

// The crate of 1-02 pulled for a moment only stops short in the doorway and
// leaves a slot beside it that the player fits through: so does the pursuer.
TEST_F(NarrowSlotTest, Level1_02CrateLeftHalfInTheDoorwayLetsThePursuerIn) {
    const auto r = Play("1-02",
                        Script(R"({"t": 0.0, "joystick": [0, 1]}, {"t": 1.0, "joystick": [0, 0]},
                                  {"t": 1.7, "joystick": [0, -1]}, {"t": 1.78, "joystick": [0, 0]})",
                               3.0),
                        40);
    EXPECT_EQ(r.outcome, "lost");
    ASSERT_EQ(r.turns.size(), 1u);
    EXPECT_EQ(r.turns[0].route, TurnRoute::Direct);
}

class ListedLevelsTest : public GameViewsTests::ShippedLevelTest {};

TEST_F(ListedLevelsTest, EveryListedLevelLoadsAndWaitsForTheFirstMove) {
    const std::vector<std::string> ids = Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR);
    for (const char* id : {"1-01", "1-02", "1-03", "2-01", "2-02", "2-03", "3-01", "3-02"})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        log.Clear();
        Lurkwood::Session::RunResult r;
        ASSERT_NO_THROW(r = Play(id, "[]", 0.5));
        EXPECT_EQ(r.outcome, "none");
        EXPECT_EQ(r.endedBy, EndReason::TimeLimit);
        EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty());
    }
}

}  // namespace
