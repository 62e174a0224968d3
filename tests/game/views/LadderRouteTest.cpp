// The ladder route of the pursuers' search, played from scripted input over
// the shipped Test_Ladder level: a wall on "CanClimb" parts the pursuer from
// the player, one ladder lies on the pursuer's side, and two placeholders
// stand by the wall, the nearer to the player on the player's side (where no
// ladder can be carried), the other on the pursuer's side.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/views/Enemy.hpp"
#include "game/views/ShippedLevelFixture.hpp"

namespace {

using GameViewsTests::Child;
using GameViewsTests::kMoveThenDone;
using GameViewsTests::Remove;
using Lurkwood::Session::RunLevel;
using Lurkwood::Session::TurnRoute;
using Lurkwood::Views::Enemy;
using Lurkwood::Views::GameState;

class LadderRouteTest : public GameViewsTests::ShippedLevelTest {
protected:
    Lurkwood::Session::RunResult Play(const std::string& level, const std::string& events,
                                      double maxSeconds = 40) {
        return ShippedLevelTest::Play(level, events, maxSeconds);
    }
};

TEST_F(LadderRouteTest, LadderLevelIsPlayableOutsideTheCatalogue) {
    const auto ids = Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "levels/Test_Ladder"), ids.end());
}

TEST_F(LadderRouteTest, PursuerFetchesTheLadderSetsItUpWhereThePlayerIsReachableAndClimbsOver) {
    const auto r = Play("levels/Test_Ladder", kMoveThenDone);
    ASSERT_EQ(r.turns.size(), 1u);
    EXPECT_EQ(r.turns[0].pursuer, "Pursuer 1");
    EXPECT_EQ(r.turns[0].route, TurnRoute::Ladder);
    EXPECT_EQ(r.turns[0].ladder, "Ladder 1");
    // "Spot south" is nearer to the player, but no ladder can be carried
    // there: the wall stands between.
    EXPECT_EQ(r.turns[0].placeholder, "Spot north");

    EXPECT_EQ(r.outcome, "lost");
    EXPECT_EQ(r.stars, 0);
    ASSERT_FALSE(r.states.empty());
    EXPECT_EQ(r.states.back().state, GameState::Ended);
    const double phase = TimeOf(r, GameState::EnemyPhase);
    EXPECT_NEAR(phase, 1.0, 1e-5);
    ASSERT_TRUE(r.outcomeTime.has_value());
    // Three moves and a carry: longer than a single walk, yet each ends well
    // inside its timeout.
    EXPECT_GT(*r.outcomeTime - phase, 1.0);
    EXPECT_LT(*r.outcomeTime - phase, 3 * Enemy::kMoveTimeoutSeconds);
    ASSERT_TRUE(r.player.has_value());
    EXPECT_LT(r.player->z, 0.0f);  // the player never left its side of the wall
}

// Variants of Test_Ladder, written next to a copy of the shipped assets.
struct LadderVariant {
    const char* name;
    std::function<void(nlohmann::json& children)> edit;
    struct Expected {
        const char* pursuer;
        TurnRoute route;
        const char* ladder;
        const char* placeholder;
        bool fallback;
    };
    std::vector<Expected> turns;
    const char* outcome;
};

void PrintTo(const LadderVariant& v, std::ostream* os) {
    *os << v.name;
}

// Inserted right after "Pursuer 1", so it takes the second turn.
void AddSecondPursuer(nlohmann::json& children) {
    auto at = std::find_if(children.begin(), children.end(), [](const nlohmann::json& c) {
        return c.value("name", "") == "Pursuer 1";
    });
    children.insert(at + 1, nlohmann::json::parse(R"({"prefab": "pursuer", "name": "Pursuer 2",
        "position": [6, 0, 6], "override": {"Enemy": {"moveSpeed": 10}}})"));
}

class LadderVariantTest : public LadderRouteTest,
                          public ::testing::WithParamInterface<LadderVariant> {};

TEST_P(LadderVariantTest, TurnsAndOutcome) {
    const LadderVariant& v = GetParam();
    const auto r = PlayVariant("levels/Test_Ladder", v.edit, kMoveThenDone, 60);

    EXPECT_EQ(r.outcome, v.outcome);
    ASSERT_EQ(r.turns.size(), v.turns.size());
    for (std::size_t i = 0; i < v.turns.size(); ++i) {
        SCOPED_TRACE(v.turns[i].pursuer);
        EXPECT_EQ(r.turns[i].pursuer, v.turns[i].pursuer);
        EXPECT_EQ(r.turns[i].route, v.turns[i].route);
        EXPECT_EQ(r.turns[i].ladder, v.turns[i].ladder);
        EXPECT_EQ(r.turns[i].placeholder, v.turns[i].placeholder);
        EXPECT_EQ(r.turns[i].fallback, v.turns[i].fallback);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TestLadder, LadderVariantTest,
    ::testing::Values(
        // Nearest to the pursuer first, whatever the level order.
        LadderVariant{"NearerSecondLadderIsFetched",
                      [](nlohmann::json& children) {
                          children.push_back(nlohmann::json::parse(
                              R"({"prefab": "ladder", "name": "Ladder 2",
                                  "position": [6, 0, 4], "rotation": [0, 90, 0]})"));
                      },
                      {{"Pursuer 1", TurnRoute::Ladder, "Ladder 2", "Spot north", false}},
                      "lost"},
        // No placeholder the ladder can be carried to: as far as it gets.
        LadderVariant{"NoReachablePlaceholderWalksPartway",
                      [](nlohmann::json& children) { Remove(children, "Spot north"); },
                      {{"Pursuer 1", TurnRoute::Partial, "", "", false}},
                      "win"},
        LadderVariant{"NoLadderWalksPartway",
                      [](nlohmann::json& children) { Remove(children, "Ladder 1"); },
                      {{"Pursuer 1", TurnRoute::Partial, "", "", false}},
                      "win"},
        // The ladder's own link is off: set up, it leads nowhere, so the
        // first pursuer gets stuck on its side and the second finds the
        // ladder used, no other to fetch, and walks partway.
        LadderVariant{"UsedLadderIsNotOfferedToTheNextPursuer",
                      [](nlohmann::json& children) {
                          Child(children, "Ladder 1")["override"] =
                              nlohmann::json::parse(R"({"Link:OffMeshLink": {"enabled": false}})");
                          AddSecondPursuer(children);
                      },
                      {{"Pursuer 1", TurnRoute::Ladder, "Ladder 1", "Spot north", false},
                       {"Pursuer 2", TurnRoute::Partial, "", "", false}},
                      "win"},
        // A ladder lying on the player's side with its length toward the
        // wall is no way over it until a pursuer sets it up.
        LadderVariant{"LadderLyingAgainstTheWallIsNoWayThrough",
                      [](nlohmann::json& children) {
                          auto& ladder = Child(children, "Ladder 1");
                          ladder["position"] = {0, 0, -1.2};
                          ladder["rotation"] = {0, 0, 0};
                      },
                      {{"Pursuer 1", TurnRoute::Partial, "", "", false}},
                      "win"},
        // The player stands in a pen with no way in from any placeholder:
        // the pursuer still sets the ladder up, at the placeholder nearest
        // the player that a ladder can be carried to, and climbs in vain.
        LadderVariant{
            "FallbackPlaceholderWhenNoneLeadsToThePlayer",
            [](nlohmann::json& children) {
                for (
                    const char* wall :
                    {R"({"prefab": "wall", "name": "Pen north", "position": [0, 0, -4], "scale": [4.5, 3, 0.5]})",
                     R"({"prefab": "wall", "name": "Pen south", "position": [0, 0, -8], "scale": [4.5, 3, 0.5]})",
                     R"({"prefab": "wall", "name": "Pen east", "position": [2, 0, -6], "scale": [0.5, 3, 4.5]})",
                     R"({"prefab": "wall", "name": "Pen west", "position": [-2, 0, -6], "scale": [0.5, 3, 4.5]})"})
                    children.push_back(nlohmann::json::parse(wall));
            },
            {{"Pursuer 1", TurnRoute::Ladder, "Ladder 1", "Spot north", true}},
            "win"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
