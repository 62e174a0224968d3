// The ragdoll level played headless from a script, as `lurkwood --level
// levels/Test_Ragdoll` plays it: the joystick walks the figure. (Grabbing and
// dragging are shown on the figure itself, in RagdollPlayerTest.)
#include <gtest/gtest.h>
#include <chrono>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "ShippedLevelFixture.hpp"
#include "framework/ads/OfflineMediation.hpp"
#include "framework/levels/LevelData.hpp"
#include "game/boot/Game.hpp"
#include "game/session/LevelRun.hpp"
#include "game/session/RecordingAnalytics.hpp"
#include "game/views/ILevel.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/input/Input.hpp"
#include "platform/scene/Engine.hpp"

namespace GameViewsTests {
namespace {

using Lurkwood::Views::GameState;

class RagdollLevelTest : public ShippedLevelTest {};

TEST_F(RagdollLevelTest, IsListedWithTheTestLevels) {
    const auto ids = Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "levels/Test_Ragdoll"), ids.end());
}

TEST_F(RagdollLevelTest, TheJoystickWalksTheFigureAndDoneWinsWithTheTimeLeft) {
    // The figure starts at z = -6 facing the first crate at z = -3: toward
    // it, a stand, back the way it came, and Done.
    const auto r = Play("levels/Test_Ragdoll",
                        R"([{"t": 0.5, "joystick": [0, 1]}, {"t": 0.8, "joystick": [0, 0]},
                            {"t": 2.5, "joystick": [0, -1]}, {"t": 3.5, "joystick": [0, 0]},
                            {"t": 4.5, "press": "done"}])",
                        20);
    EXPECT_NEAR(TimeOf(r, GameState::PlayerPhase), 0.5, 0.02) << "play starts with the first move";
    EXPECT_NEAR(TimeOf(r, GameState::Ended), 4.5, 0.02);
    EXPECT_EQ(r.outcome, "win");
    ASSERT_TRUE(r.remainingTime);
    EXPECT_NEAR(*r.remainingTime, 30 - 4.0, 0.1) << "the loose record's 30 s, less the play";
    ASSERT_TRUE(r.player);
    EXPECT_LT(r.player->z, -7.5f) << "walked back past its start";
    EXPECT_GT(r.player->y, 0.7f) << "on its feet";
}

TEST_F(RagdollLevelTest, TheCountdownsEndStopsTheFigureAndWins) {
    const auto r =
        Play("levels/Test_Ragdoll",
             R"([{"t": 0.5, "joystick": [1, 0]}, {"t": 29.0, "joystick": [-1, 0]}])", 40);
    EXPECT_NEAR(TimeOf(r, GameState::Ended), 30.5, 0.05);
    EXPECT_EQ(r.outcome, "win");
    EXPECT_EQ(r.stars, 0);
    ASSERT_TRUE(r.player);
    // Walking west from the east wall from 29 s, it stops at the end (30.5 s)
    // instead of going on to the west wall.
    EXPECT_GT(r.player->x, -4.0f);
    EXPECT_LT(r.player->x, 7.0f);
}

// Started when the game has run for days, where a float clock steps by
// sixteenths of a second: the end report's level time is still the time played.
TEST_F(RagdollLevelTest, ALevelStartedLateInALongSessionReportsTheTimePlayed) {
    auto reports = std::make_shared<std::vector<Lurkwood::Session::RecordedReport>>();
    Lurkwood::GameOptions options;
    options.assetRoot = LURKWOOD_ASSET_DIR;
    options.services.dataDir = dir / "data";
    options.services.withoutServiceDelays = true;
    options.services.mediation = std::make_unique<Vantoril::AdsSystem::OfflineMediation>();
    options.services.analytics.push_back(
        std::make_unique<Lurkwood::Session::RecordingAnalytics>(reports, [] { return 0.0; }));
    Vantoril::LevelSystem::LevelData::Authored authored;
    authored.id = authored.levelTemplate = "levels/Test_Ragdoll";
    Vantoril::LevelSystem::LevelData record(std::move(authored));
    record.SetIndex(-1);
    record.SetLocalIndex(-1);

    Lurkwood::Game game(std::move(options));
    game.PlayLevel(&record);
    game.Engine().Clock().gameTime = 1e6 + 0.01;  // eleven days and a bit
    Platform::HeadlessDriver driver(game.Engine());
    const auto stepUntil = [&](const std::function<bool()>& done) {
        int frames = 0;
        game.Run(driver, [&] { return done() || ++frames > 600; });
    };
    // The stand-in services answer from their own threads: the launch waits on
    // the wall clock, however few frames that takes on a loaded machine.
    const auto bootDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    game.Run(driver, [&] {
        return game.Level() != nullptr || std::chrono::steady_clock::now() > bootDeadline;
    });
    ASSERT_NE(game.Level(), nullptr);
    Platform::Input::SetScriptedJoystick({0, 1});
    stepUntil([&] { return game.Level()->State() == GameState::PlayerPhase; });
    ASSERT_EQ(game.Level()->State(), GameState::PlayerPhase);
    const double start = game.Engine().Clock().gameTime;
    // Not a whole number of sixteenths, which a float clock could still tell apart.
    stepUntil([&] { return game.Engine().Clock().gameTime - start > 0.55; });
    const double played = game.Engine().Clock().gameTime - start;
    game.Level()->ForceTimeUp();
    Platform::Input::ClearScriptedJoystick();

    const auto ended = std::find_if(reports->begin(), reports->end(),
                                    [](const auto& r) { return r.moment == "OnLevelEnded"; });
    ASSERT_NE(ended, reports->end());
    ASSERT_TRUE(ended->params);
    const auto* time = ended->params->TryGet("time");
    ASSERT_TRUE(time && std::holds_alternative<float>(*time));
    EXPECT_NEAR(std::get<float>(*time), played, 1e-4) << "started at " << start;
}

}  // namespace
}  // namespace GameViewsTests
