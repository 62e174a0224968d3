// The catalogue's ordinary levels played from scripted input over the shipped
// assets: each level's solution wins, doing nothing loses to the first
// pursuer, and the traps a level sets lose to a pursuer that climbs in with a
// ladder. The scripts are the levels' stored solutions and traps
// (assets/solutions), exact moves in game time made for the layouts as
// shipped: a layout change needs its script played again.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/levels/CatalogueLoader.hpp"
#include "game/views/ShippedLevelFixture.hpp"

namespace {

using GameViewsTests::kMoveThenDone;
using GameViewsTests::StoredScript;
using Lurkwood::Session::EndReason;
using Lurkwood::Session::TurnRoute;

struct SolvedCase {
    const char* name;
    const char* level;
    std::optional<double> doneAt;  // none: as stored; negative: the countdown runs out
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
    const auto r = Play(c.level, StoredScript(c.level, c.doneAt), 80);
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
        SolvedCase{"Level1_01", "1-01", {}, 3, TurnRoute::Partial, nullptr},
        SolvedCase{"Level1_02", "1-02", {}, 3, TurnRoute::Partial, nullptr},
        // The same shut doorway with less and less time left, against the
        // record's thresholds 24, 14 and 6.
        SolvedCase{"Level1_02DoneWith20Left", "1-02", 10.0, 2, TurnRoute::Partial, nullptr},
        SolvedCase{"Level1_02DoneWith10Left", "1-02", 20.0, 1, TurnRoute::Partial, nullptr},
        SolvedCase{"Level1_02CountdownRunsOut", "1-02", -1.0, 0, TurnRoute::Partial, nullptr},
        SolvedCase{"Level1_04", "1-04", {}, 3, TurnRoute::Partial, nullptr},
        SolvedCase{"Level2_01", "2-01", {}, 3, TurnRoute::Partial, nullptr},
        SolvedCase{"Level2_02", "2-02", {}, 3, TurnRoute::Partial, nullptr},
        SolvedCase{"Level2_03", "2-03", {}, 3, TurnRoute::Partial, nullptr},
        SolvedCase{
            "Level3_04", "3-04", {}, 3, TurnRoute::Partial, "Store door opened with Store key"},
        // The store faces the shelter across the yard, its key by the south wall.
        SolvedCase{
            "Level3_05", "3-05", {}, 3, TurnRoute::Partial, "Store door opened with Store key"},
        SolvedCase{"Level4_01", "4-01", {}, 3, TurnRoute::Partial, nullptr},
        // The tethered ladder is still worth a try to the first pursuer; the
        // rope keeps it from every wall.
        SolvedCase{"Level4_04",
                   "4-04",
                   {},
                   3,
                   TurnRoute::Ladder,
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
                         ::testing::Values("1-01", "1-02", "1-03", "1-04", "1-05", "1-06", "2-01",
                                           "2-02", "2-03", "2-04", "2-05", "2-06", "3-01", "3-02",
                                           "3-03", "3-04", "3-05", "3-06", "4-01", "4-02", "4-03",
                                           "4-04", "4-05", "4-06"),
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
    const char* script;  // under assets/solutions
    const char* ladder;
};

void PrintTo(const TrapCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelTrapTest : public GameViewsTests::ShippedLevelTest,
                      public ::testing::WithParamInterface<TrapCase> {};

TEST_P(LevelTrapTest, FirstPursuerClimbsInWithALadder) {
    const TrapCase& c = GetParam();
    const auto r = Play(c.level, StoredScript(c.script), 40);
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
        TrapCase{"Level2_02InnerDoorway", "2-02", "2-02.trap-1", "Ladder 1"},
        TrapCase{"Level2_05InnerDoorwayStoreFacingEast", "2-05", "2-05.trap-1", "Ladder 1"},
        // As in 2-01: the ladder in and the shelter shut, but the nook left
        // open.
        TrapCase{"Level2_03NookLeftOpen", "2-03", "2-03.trap-1", "Nook ladder"},
        // The tied crate pulled into the doorway brings its ladder along.
        TrapCase{"Level4_04TiedCrateInTheDoorway", "4-04", "4-04.trap-1", "Ladder 1"},
        // The push zone shuts the doorway, but the tied crate where it lies
        // lets the ladder reach the shelter's front.
        TrapCase{"Level4_04PushZoneOnly", "4-04", "4-04.trap-2", "Ladder 1"}),
    [](const auto& info) { return std::string(info.param.name); });

class NarrowSlotTest : public GameViewsTests::ShippedLevelTest {};

// The crate of 1-02 pulled for a moment only stops short in the doorway and
// leaves a slot beside it that the player fits through: so does the pursuer.
TEST_F(NarrowSlotTest, Level1_02CrateLeftHalfInTheDoorwayLetsThePursuerIn) {
    const auto r = Play("1-02", StoredScript("1-02.trap-1"), 40);
    EXPECT_EQ(r.outcome, "lost");
    ASSERT_EQ(r.turns.size(), 1u);
    EXPECT_EQ(r.turns[0].route, TurnRoute::Direct);
}

class ListedLevelsTest : public GameViewsTests::ShippedLevelTest {};

TEST_F(ListedLevelsTest, EveryListedLevelLoadsAndWaitsForTheFirstMove) {
    const std::vector<std::string> ids = Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR);
    for (const char* id : {"1-01", "1-02", "1-03", "1-04", "1-05", "1-06", "2-01", "2-02",
                           "2-03", "2-04", "2-05", "2-06", "3-01", "3-02", "3-03", "3-04",
                           "3-05", "3-06", "4-01", "4-02", "4-03", "4-04", "4-05", "4-06"})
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

// A player who plays well, two and a half stars a level on average, can pay
// for every chapter in turn with what the chapters before it earned; the
// price is taken off the total.
TEST(ChapterPriceTest, APlayerWhoPlaysWellCanAffordEveryChapterInTurn) {
    const auto catalogue = Vantoril::LevelSystem::CatalogueLoader::Load(
        Vantoril::Records::RecordFiles(LURKWOOD_ASSET_DIR));
    const auto& chapters = catalogue->ChapterData();
    ASSERT_GE(chapters.size(), 4u);
    double total = 0;
    for (const auto* chapter : chapters) {
        SCOPED_TRACE(chapter->Id());
        EXPECT_GE(chapter->LevelData().size(), 6u);
        EXPECT_LE(chapter->RequiredStar(), total);
        total -= chapter->RequiredStar();
        total += 2.5 * static_cast<double>(chapter->LevelData().size());
    }
    EXPECT_EQ(chapters.front()->RequiredStar(), 0);
}

class PlaythroughTest : public GameViewsTests::ShippedLevelTest {};

// The whole game in one save file, every level in catalogue order by its
// stored solution: each ends with three stars stored, and the star total
// is three for every ordinary level (tutorials add none).
TEST_F(PlaythroughTest, EveryLevelInOrderByItsSolutionStoresThreeStars) {
    const std::vector<std::string> ids = Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR);
    int ordinary = 0;
    nlohmann::json stored;
    for (const auto& id : ids) {
        if (id.starts_with("levels/")) continue;  // outside the catalogue
        SCOPED_TRACE(id);
        auto options = Options(id, StoredScript(id), "save");
        options.assetRoot = LURKWOOD_ASSET_DIR;
        options.maxSeconds = 80;
        const auto r = Lurkwood::Session::RunLevel(options);
        EXPECT_EQ(r.outcome, "win");
        EXPECT_EQ(r.stars, 3);
        if (!id.starts_with("tut_")) ++ordinary;
        stored = r.stored;
    }
    EXPECT_GE(ordinary, 24);
    EXPECT_EQ(stored["star"]["value"], 3 * ordinary);
    for (int index = 0; index < ordinary; ++index)
        EXPECT_EQ(stored["star_" + std::to_string(index)]["value"], 3) << index;
}

}  // namespace
