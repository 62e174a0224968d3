// A level played from a script, start to end, with the scripted test level:
// phase times on the script's clock, the outcome and its two-second tail,
// stars from the time left, what was reported and saved, and the run giving
// back the services it registered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/ServiceLocator.hpp"
#include "framework/data/GameDataKeys.hpp"
#include "framework/levels/LevelManager.hpp"
#include "game/session/LevelRunFixture.hpp"
#include "game/session/RunReport.hpp"
#include "game/views/ILevel.hpp"

namespace GameSessionTests {
namespace {

using Lurkwood::Session::EndReason;
using Lurkwood::Session::RecordedReport;
using Lurkwood::Session::RunResult;
using Lurkwood::Session::SessionError;
using Lurkwood::Session::UnknownLevelError;
using Lurkwood::Views::GameState;
using Vantoril::DataStorage::GameDataKeys;

constexpr double kFrame = 1.0 / 60.0;
// Walk forward for a second, stand, tap Done at 7 s: 23 s left of 30.
constexpr const char* kWalkThenDone =
    R"([{"t": 0, "joystick": [0, 1]}, {"t": 1.0, "joystick": [0, 0]}, {"t": 7.0, "press": "done"}])";

std::vector<GameState> States(const Lurkwood::Session::LevelResult& result) {
    std::vector<GameState> out;
    for (const auto& change : result.states) out.push_back(change.state);
    return out;
}

double TimeOf(const Lurkwood::Session::LevelResult& result, GameState state) {
    for (const auto& change : result.states)
        if (change.state == state) return change.t;
    ADD_FAILURE() << "never reached " << Lurkwood::Views::ToString(state);
    return -1;
}

const RecordedReport* Find(const RunResult& result, const std::string& moment) {
    for (const auto& report : result.analytics)
        if (report.moment == moment) return &report;
    return nullptr;
}

TEST_F(LevelRunTest, WinAfterDoneGoesThroughEveryPhaseOnTheScriptClock) {
    const RunResult result = Run("test_win", kWalkThenDone);
    EXPECT_THAT(States(result), ::testing::ElementsAre(GameState::Loading, GameState::PlayerPhase,
                                                       GameState::EnemyPhase, GameState::Ended));
    // An event is seen by the frame it is due in, not the one after.
    EXPECT_NEAR(TimeOf(result, GameState::PlayerPhase), 0, 1e-9);
    EXPECT_NEAR(TimeOf(result, GameState::EnemyPhase), 7.0, 1e-6);
    EXPECT_NEAR(TimeOf(result, GameState::Ended), 8.0, kFrame + 1e-6);
    EXPECT_EQ(result.outcome, "win");
    ASSERT_TRUE(result.remainingTime);
    EXPECT_NEAR(*result.remainingTime, 23.0, 1e-3);
    EXPECT_EQ(result.stars, 2);  // 23 s left: at least 20, short of 25
}

TEST_F(LevelRunTest, RunEndsWithTheEndEventTwoSecondsAfterTheOutcome) {
    const RunResult result = Run("test_win", kWalkThenDone);
    EXPECT_EQ(result.endedBy, EndReason::GameEnd);
    ASSERT_TRUE(result.outcomeTime);
    EXPECT_NEAR(result.duration - *result.outcomeTime, 2.0, 2 * kFrame);
    EXPECT_EQ(result.frames, static_cast<std::uint64_t>(result.duration * 60 + 1.5));
}

// The launcher's and the loading screen's frames are not the level's: a
// frame listener counting level time from its first call must meet the
// level on that call and hear every frame of it, and no other.
TEST_F(LevelRunTest, TheFrameListenerHearsTheLevelsFramesOnly) {
    auto options = Options("test_win", kWalkThenDone);
    std::uint64_t heard = 0;
    std::vector<GameState> firstStates;
    options.onFrame = [&](const Lurkwood::Session::FrameTiming& frame) {
        if (heard++ == 0) firstStates = {frame.before, frame.after};
    };
    const RunResult result = Lurkwood::Session::RunLevel(options);
    EXPECT_EQ(heard, result.frames);
    // The first move is scripted at 0 s: the first frame heard starts play.
    EXPECT_THAT(firstStates, ::testing::ElementsAre(GameState::Loading, GameState::PlayerPhase));
}

// The walk and the turns come from the level: played by the shipped level
// flow, the report holds where its player stood and what its pursuer did.
TEST_F(LevelRunTest, ThePlayerAndTheTurnsOfTheShippedLevelFlowReachTheResult) {
    // East at 0.3 of the full 5 m/s for 0.2 s, from (0, 0, -6).
    auto options = Options("levels/Test_Ladder",
                           R"([{"t": 0.0, "joystick": [0.3, 0]}, {"t": 0.2, "joystick": [0, 0]},
                               {"t": 1.0, "press": "done"}])");
    options.assetRoot = LURKWOOD_ASSET_DIR;
    const RunResult result = Lurkwood::Session::RunLevel(options);
    ASSERT_TRUE(result.player);
    EXPECT_NEAR(result.player->x, 0.3, 0.02);
    EXPECT_NEAR(result.player->z, -6, 0.02);
    ASSERT_EQ(result.turns.size(), 1u);
    EXPECT_EQ(result.turns[0].pursuer, "Pursuer 1");
    EXPECT_EQ(result.turns[0].route, Lurkwood::Session::TurnRoute::Ladder);
    EXPECT_EQ(result.turns[0].ladder, "Ladder 1");
    EXPECT_EQ(result.turns[0].placeholder, "Spot north");
    EXPECT_EQ(result.outcome, "lost");
}

TEST_F(LevelRunTest, AnalyticsAreCapturedInOrderWithTypedParameters) {
    const RunResult result = Run("test_win", kWalkThenDone);
    std::vector<std::string> moments;
    for (const auto& report : result.analytics) moments.push_back(report.moment);
    // The launch's first loads come before the level: the run boots as a player's game does.
    EXPECT_THAT(moments,
                ::testing::ElementsAre("OnLoadInterstitial", "OnLoadRewarded", "OnLevelStart",
                                       "OnLevelEnded", "OnLevelCompleted"));

    const RecordedReport* start = Find(result, "OnLevelStart");
    ASSERT_TRUE(start && start->params);
    EXPECT_EQ(start->numberName, "lvl");
    EXPECT_EQ(start->number, 0);
    EXPECT_NEAR(start->t, 0, 1e-9);
    const RecordedReport* ended = Find(result, "OnLevelEnded");
    ASSERT_TRUE(ended && ended->params);
    EXPECT_NEAR(ended->t, 8.0, kFrame + 1e-6);
    const auto* stars = ended->params->TryGet("stars");
    ASSERT_TRUE(stars);
    EXPECT_EQ(*stars, Vantoril::DataType::ParameterValue(std::int32_t{2}));
    const auto* outcome = ended->params->TryGet("result");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, Vantoril::DataType::ParameterValue(std::string("win")));
}

TEST_F(LevelRunTest, StoredShowsTheSavedStarsWithTheirKinds) {
    const RunResult result = Run("test_win", kWalkThenDone);
    const std::string levelKey = GameDataKeys::LevelStar("0");
    ASSERT_TRUE(result.stored.contains(levelKey)) << result.stored.dump();
    EXPECT_EQ(result.stored[levelKey], (nlohmann::json{{"type", "int32"}, {"value", 2}}));
    const std::string totalKey(GameDataKeys::Star);
    ASSERT_TRUE(result.stored.contains(totalKey)) << result.stored.dump();
    EXPECT_EQ(result.stored[totalKey]["value"], 2);
}

TEST_F(LevelRunTest, ASecondRunOnTheSameDataDirectorySeesTheFirstOnesSave) {
    Run("test_win", kWalkThenDone);
    // Done at 1 s: 29 s left, three stars, one more than before.
    const RunResult again =
        Run("test_win", R"([{"t": 0, "joystick": [1, 0]}, {"t": 1, "press": "done"}])");
    EXPECT_EQ(again.stars, 3);
    EXPECT_EQ(again.stored[std::string(GameDataKeys::Star)]["value"], 3);
    const RecordedReport* start = Find(again, "OnLevelStart");
    ASSERT_TRUE(start && start->params);
    const auto* type = start->params->TryGet("type");
    ASSERT_TRUE(type);
    EXPECT_EQ(*type, Vantoril::DataType::ParameterValue(std::string("replay")));
}

TEST_F(LevelRunTest, LossScoresNothingAndSavesNoStars) {
    const RunResult result =
        Run("test_lose", R"([{"t": 0.5, "joystick": [0, 1]}, {"t": 2, "press": "done"}])");
    EXPECT_EQ(result.outcome, "lost");
    EXPECT_EQ(result.stars, 0);
    EXPECT_EQ(result.endedBy, EndReason::GameEnd);
    EXPECT_NEAR(TimeOf(result, GameState::PlayerPhase), 0.5, 1e-6);
    EXPECT_FALSE(result.stored.contains(GameDataKeys::LevelStar("1"))) << result.stored.dump();
    EXPECT_EQ(Find(result, "OnLevelCompleted"), nullptr);
}

TEST_F(LevelRunTest, NoInputStaysLoadingUntilTheTimeLimit) {
    auto options = Options("test_win", "[]");
    options.maxSeconds = 5;
    const RunResult result = Lurkwood::Session::RunLevel(options);
    EXPECT_THAT(States(result), ::testing::ElementsAre(GameState::Loading));
    EXPECT_EQ(result.outcome, "none");
    EXPECT_EQ(result.endedBy, EndReason::TimeLimit);
    EXPECT_NEAR(result.duration, 5, kFrame);
    ASSERT_TRUE(result.remainingTime);
    EXPECT_FLOAT_EQ(*result.remainingTime, 30);  // the countdown never started
    std::vector<std::string> moments;
    for (const auto& report : result.analytics) moments.push_back(report.moment);
    EXPECT_THAT(moments, ::testing::ElementsAre("OnLoadInterstitial", "OnLoadRewarded"));
}

TEST_F(LevelRunTest, TimeLimitInsideTheTailKeepsTheDecidedOutcome) {
    auto options =
        Options("test_win", R"([{"t": 0, "joystick": [0, 1]}, {"t": 3, "press": "done"}])");
    options.maxSeconds = 4.5;  // the win comes at 4 s, its end event at 6 s
    const RunResult result = Lurkwood::Session::RunLevel(options);
    EXPECT_EQ(result.endedBy, EndReason::TimeLimit);
    EXPECT_EQ(result.outcome, "win");
    EXPECT_EQ(result.stars, 3);
}

TEST_F(LevelRunTest, SameScriptSameReport) {
    const auto first = Lurkwood::Session::RunLevel(Options("test_win", kWalkThenDone, "a"));
    const auto second = Lurkwood::Session::RunLevel(Options("test_win", kWalkThenDone, "b"));
    EXPECT_EQ(Lurkwood::Session::ReportJson(first), Lurkwood::Session::ReportJson(second));
}

TEST_F(LevelRunTest, RecorderSitsBesideThisBuildsProviders) {
    auto options = Options("test_win", kWalkThenDone, "real");
    options.realAnalytics = true;
    const RunResult withProviders = Lurkwood::Session::RunLevel(options);
    const RunResult recorderOnly = Lurkwood::Session::RunLevel(Options("test_win", kWalkThenDone));
    EXPECT_EQ(Lurkwood::Session::ReportJson(withProviders)["analytics"],
              Lurkwood::Session::ReportJson(recorderOnly)["analytics"]);
    EXPECT_TRUE(std::filesystem::exists(dir / "real" / "analytics")) << "no journals written";
}

TEST_F(LevelRunTest, RunGivesBackTheLevelAndItsServices) {
    Run("test_win", kWalkThenDone);
    EXPECT_EQ(ScriptedTestLevel::cleanUps, 1);
    EXPECT_FALSE(Vantoril::GameCore::ServiceLocator::IsRegistered<Lurkwood::Views::ILevel>());
    EXPECT_FALSE(Vantoril::GameCore::ServiceLocator::IsRegistered<Lurkwood::Session::TurnLog>());
    EXPECT_FALSE(
        Vantoril::GameCore::ServiceLocator::IsRegistered<Vantoril::LevelSystem::LevelManager>());
}

TEST_F(LevelRunTest, LevelOutsideTheCataloguePlaysWithoutTouchingCatalogueStars) {
    const RunResult result =
        Run("levels/Sandbox", R"([{"t": 0, "joystick": [0, 1]}, {"t": 1, "press": "done"}])");
    EXPECT_EQ(result.outcome, "win");
    EXPECT_EQ(result.levelTemplate, "levels/Sandbox");
    EXPECT_FALSE(result.stored.contains(GameDataKeys::LevelStar("0"))) << result.stored.dump();
    EXPECT_FALSE(result.player);  // the sandbox has no player object
}

// A script that goes on past a level plays the next ones: a retry in the
// middle of the first attempt, a win, "next" from the result, a loss. Each
// reload unregisters the level the run follows and destroys it with its
// scene; the run follows each new level and reports every one in order.
TEST_F(LevelRunTest, AScriptThroughReloadsReportsEveryLevelInTheOrderPlayed) {
    ScriptedTestLevel::retriesOnDone = 1;
    ScriptedTestLevel::nextOnDoneAfterEnd = true;
    const RunResult result = Run("test_win", R"([
        {"t": 0, "joystick": [0, 1]}, {"t": 1, "joystick": [0, 0]}, {"t": 2, "press": "done"},
        {"t": 5, "joystick": [1, 0]}, {"t": 5.5, "joystick": [0, 0]}, {"t": 6, "press": "done"},
        {"t": 10, "press": "done"},
        {"t": 13, "joystick": [0, 1]}, {"t": 14, "press": "done"}])");

    ASSERT_EQ(result.levels.size(), 3u);
    const auto& retried = result.levels[0];
    const auto& won = result.levels[1];
    const auto& lost = result.levels[2];
    EXPECT_EQ(retried.level, "test_win");
    EXPECT_EQ(retried.outcome, "none");
    EXPECT_THAT(States(retried),
                ::testing::ElementsAre(GameState::Loading, GameState::PlayerPhase));
    ASSERT_TRUE(retried.remainingTime);
    EXPECT_NEAR(*retried.remainingTime, 28, 2 * kFrame) << "as the frame before the retry left it";

    EXPECT_EQ(won.level, "test_win");
    EXPECT_EQ(won.outcome, "win");
    EXPECT_EQ(won.stars, 3);  // 29 s left
    ASSERT_TRUE(won.remainingTime);
    EXPECT_NEAR(*won.remainingTime, 29, 1e-3);
    // The scene reloads behind at least a second of loading screen, on the script's clock.
    ASSERT_FALSE(won.states.empty());
    EXPECT_EQ(won.states.front().state, GameState::Loading);
    EXPECT_GT(won.states.front().t, 3.0);
    EXPECT_LT(won.states.front().t, 5.0);
    EXPECT_NEAR(TimeOf(won, GameState::PlayerPhase), 5, 1e-6);
    ASSERT_EQ(won.turns.size(), 1u);
    EXPECT_EQ(won.turns[0].pursuer, "Enemy");
    ASSERT_TRUE(won.player);
    EXPECT_NEAR(won.player->x, 1 + 0.5 * 2, 0.05) << "walked east for half a second";

    EXPECT_EQ(lost.level, "test_lose");
    EXPECT_EQ(lost.outcome, "lost");
    EXPECT_TRUE(lost.turns.empty());
    ASSERT_TRUE(lost.outcomeTime);
    EXPECT_NEAR(*lost.outcomeTime, 15, kFrame + 1e-6);

    // The run ends at the end of the level the script finished in, and
    // reports it at the top.
    EXPECT_EQ(result.endedBy, EndReason::GameEnd);
    EXPECT_EQ(result.level, "test_lose");
    EXPECT_EQ(result.outcome, "lost");
    EXPECT_NEAR(result.duration, 17, 2 * kFrame);
    EXPECT_EQ(ScriptedTestLevel::cleanUps, 3);
    const auto report = Lurkwood::Session::ReportJson(result);
    ASSERT_EQ(report["levels"].size(), 3u);
    EXPECT_EQ(report["levels"][1]["outcome"], "win");
    EXPECT_EQ(report["levels"][2], [&] {
        auto last = report;
        for (const char* runWide :
             {"seed", "endedBy", "duration", "frames", "levels", "analytics", "stored"})
            last.erase(runWide);
        return last;
    }());
}

// The end of a level ends the run only once the script is through: an event
// after it keeps the run going until it is played.
TEST_F(LevelRunTest, AnEventAfterTheEndEventKeepsTheRunGoingUntilItIsPlayed) {
    const RunResult result =
        Run("test_win", R"([{"t": 0, "joystick": [0, 1]}, {"t": 1, "press": "done"},
                        {"t": 6, "joystick": [0, 0]}])");
    EXPECT_EQ(result.endedBy, EndReason::GameEnd);
    EXPECT_NEAR(result.duration, 6, kFrame + 1e-6);  // the end event came at 4 s
    EXPECT_EQ(result.outcome, "win");
    ASSERT_EQ(result.levels.size(), 1u);
    // A run of one level reports as it always has: no list of levels.
    EXPECT_FALSE(Lurkwood::Session::ReportJson(result).contains("levels"));
}

struct SetupFault {
    const char* name;
    const char* level;
    bool unknown;
    const char* mentions;
};

const SetupFault kSetupFaults[] = {
    {"UnknownId", "no_such_level", true, "--list-levels"},
    {"RecordsUnknownTemplate", "test_missing", false, "levels/Test_Missing"},
    {"TemplateWithoutLevel", "levels/Scenery", false, "no level component"},
};

class LevelRunSetupTest : public LevelRunTest, public ::testing::WithParamInterface<SetupFault> {};

TEST_P(LevelRunSetupTest, IsRefusedNamingTheLevel) {
    try {
        Run(GetParam().level, "[]");
        FAIL() << "ran";
    } catch (const UnknownLevelError& e) {
        EXPECT_TRUE(GetParam().unknown) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    } catch (const SessionError& e) {
        EXPECT_FALSE(GetParam().unknown) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().level), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
    EXPECT_FALSE(Vantoril::GameCore::ServiceLocator::IsRegistered<Lurkwood::Views::ILevel>());
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelRunSetupTest, ::testing::ValuesIn(kSetupFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelRunTest, ListsCatalogueLevelsFirstThenLooseTemplates) {
    EXPECT_THAT(Lurkwood::Session::ListLevels(kAssetRoot),
                ::testing::ElementsAre("test_win", "test_lose", "test_missing", "levels/Sandbox",
                                       "levels/Scenery"));
}

// Parameterised runs too keep everything in one folder right in the
// temporary directory, which the fixture removes whole.
class RunFolderTest : public LevelRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RunFolderTest, SitsRightInTheTemporaryDirectory) {
    EXPECT_EQ(dir.parent_path(), std::filesystem::temp_directory_path());
    Run("test_win", GetParam());
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "data.dat"));
}

INSTANTIATE_TEST_SUITE_P(Scripts, RunFolderTest,
                         ::testing::Values(R"([])", R"([{"t": 0, "joystick": [0, 1]}])"));

}  // namespace
}  // namespace GameSessionTests
