// The shipped levels with a locked door and with a push zone, played from
// scripted input, each beside a variant without the piece in question.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/views/ShippedLevelFixture.hpp"

namespace {

using GameViewsTests::Remove;
using Lurkwood::Session::TurnRoute;

// Straight north for 1.4 s: through both keys and into the door.
constexpr const char* kWalkIntoTheDoor =
    R"([{"t": 0.0, "joystick": [0, 1]}, {"t": 1.4, "joystick": [0, 0]},
        {"t": 2.5, "press": "done"}])";
// Straight north for 2 s, across the push zone's way.
constexpr const char* kWalkNorth =
    R"([{"t": 0.0, "joystick": [0, 1]}, {"t": 2.0, "joystick": [0, 0]},
        {"t": 3.0, "press": "done"}])";

struct PropLevelCase {
    const char* name;
    const char* level;
    const char* script;
    std::function<void(nlohmann::json&)> edit;  // empty: the level as shipped
    const char* outcome;
    std::optional<TurnRoute> route;  // the one pursuer's, when there is one
    const char* logged;              // a line the run must log, or null
    const char* notLogged;           // a line it must not, or null
    std::function<void(const Platform::Vector3&)> checkPlayer;
};

void PrintTo(const PropLevelCase& c, std::ostream* os) {
    *os << c.name;
}

class PropLevelTest : public GameViewsTests::ShippedLevelTest,
                      public ::testing::WithParamInterface<PropLevelCase> {};

TEST_P(PropLevelTest, OutcomeRouteAndPlayer) {
    const PropLevelCase& c = GetParam();
    const auto r =
        c.edit ? PlayVariant(c.level, c.edit, c.script, 30) : Play(c.level, c.script, 30);
    EXPECT_EQ(r.outcome, c.outcome);
    if (c.route) {
        ASSERT_EQ(r.turns.size(), 1u);
        EXPECT_EQ(r.turns[0].route, *c.route);
    } else {
        EXPECT_TRUE(r.turns.empty());
    }
    if (c.logged) {
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, c.logged)) << c.logged;
    }
    if (c.notLogged) {
        EXPECT_FALSE(log.Contains(Platform::LogLevel::Info, c.notLogged)) << c.notLogged;
    }
    ASSERT_TRUE(r.player.has_value());
    if (c.checkPlayer) c.checkPlayer(*r.player);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedLevels, PropLevelTest,
    ::testing::Values(
        // Both keys picked up on the way; the door spends the older one and
        // the pursuer walks in through the doorway.
        PropLevelCase{"DoorOpenedByTheOldestKeyLetsThePursuerIn", "levels/Test_Door",
                      kWalkIntoTheDoor, nullptr, "lost", TurnRoute::Direct,
                      "Door opened with Old key", "Door opened with New key",
                      [](const Platform::Vector3& p) { EXPECT_LT(p.z, 0.0f); }},
        PropLevelCase{"WithoutKeysTheDoorHoldsAndTheLevelIsWon", "levels/Test_Door",
                      kWalkIntoTheDoor,
                      [](nlohmann::json& children) {
                          Remove(children, "Old key");
                          Remove(children, "New key");
                      },
                      "win", TurnRoute::Partial, nullptr, "opened with", nullptr},
        // The stick says north all along; inside the zone the player goes
        // east at the zone's speed, and north again once out of it.
        PropLevelCase{"PushZoneTakesOverThePlayersMovement", "levels/Test_PushZone", kWalkNorth,
                      nullptr, "win", std::nullopt, nullptr, nullptr,
                      [](const Platform::Vector3& p) {
                          EXPECT_GT(p.x, 2.0f);
                          EXPECT_GT(p.z, -1.0f);
                      }},
        PropLevelCase{"WithoutThePushZoneThePlayerWalksStraight", "levels/Test_PushZone",
                      kWalkNorth, [](nlohmann::json& children) { Remove(children, "Push east"); },
                      "win", std::nullopt, nullptr, nullptr,
                      [](const Platform::Vector3& p) { EXPECT_NEAR(p.x, 0.0f, 0.05f); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
