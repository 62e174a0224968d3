// Every listed level played twice from the same script and seed gives the
// same report to the byte; another seed changes only what a random draw
// decides.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/session/RunReport.hpp"
#include "game/views/ShippedLevelFixture.hpp"

namespace {

using GameViewsTests::kMoveThenDone;
using GameViewsTests::StoredScript;

// Each level to an outcome. The store door of 3-04 and the door of
// Test_Door burst open, and the pieces of 3-04's fly at the player; the
// other levels draw only for the celebrations at the end.
const std::map<std::string, std::string>& Scripts() {
    static const std::map<std::string, std::string> scripts = {
        {"tut_1_1", StoredScript("tut_1_1")},
        {"tut_1_2", StoredScript("tut_1_2")},
        {"tut_2_1", StoredScript("tut_2_1")},
        {"tut_3_1", StoredScript("tut_3_1")},
        {"tut_4_1", StoredScript("tut_4_1")},
        {"3-04", StoredScript("3-04")},
        {"levels/Test_Door",
         R"([{"t": 0.0, "joystick": [0, 1]}, {"t": 1.4, "joystick": [0, 0]},
             {"t": 2.5, "press": "done"}])"},
    };
    return scripts;
}

std::string ScriptOf(const std::string& level) {
    const auto it = Scripts().find(level);
    return it == Scripts().end() ? kMoveThenDone : it->second;
}

std::vector<std::string> ListedLevels() {
    try {
        return Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR);
    } catch (const std::exception&) {
        return {};  // EveryListedLevelLoadsAndWaitsForTheFirstMove names the fault
    }
}

class ReproducibleRunTest : public GameViewsTests::ShippedLevelTest,
                            public ::testing::WithParamInterface<std::string> {
protected:
    // Each run with a save of its own: a run must not see what the last one stored.
    nlohmann::json Report(std::uint64_t seed, const std::string& data) {
        auto options = Options(GetParam(), ScriptOf(GetParam()), data);
        options.assetRoot = LURKWOOD_ASSET_DIR;
        options.maxSeconds = 40;
        options.seed = seed;
        return Lurkwood::Session::ReportJson(Lurkwood::Session::RunLevel(options));
    }
    // What a door's burst may move: the pieces fly, and the player with them.
    bool BurstADoor() const {
        for (const auto& line : log.Texts(Platform::LogLevel::Info))
            if (line.find(" opened with ") != std::string::npos) return true;
        return false;
    }
};

TEST_P(ReproducibleRunTest, SameScriptAndSeedGiveTheSameReportToTheByte) {
    const nlohmann::json first = Report(7, "first");
    const nlohmann::json second = Report(7, "second");
    EXPECT_EQ(first.dump(2), second.dump(2));
    EXPECT_NE(first["outcome"], "none") << "the script should play the level to its end";
}

TEST_P(ReproducibleRunTest, AnotherSeedChangesOnlyWhatADrawDecides) {
    nlohmann::json first = Report(7, "first");
    nlohmann::json other = Report(8, "other");
    EXPECT_EQ(other["seed"], 8);
    first.erase("seed");
    other.erase("seed");
    if (BurstADoor()) {
        first.erase("player");
        other.erase("player");
    }
    EXPECT_EQ(first.dump(2), other.dump(2));
}

INSTANTIATE_TEST_SUITE_P(ListedLevels, ReproducibleRunTest, ::testing::ValuesIn(ListedLevels()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

class SeededBurstTest : public GameViewsTests::ShippedLevelTest {};

// The store door's pieces fly where the seed sends them, and one of them
// knocks the player aside: the spot it ends on follows the seed.
TEST_F(SeededBurstTest, TheSeedDecidesWhereTheStoreDoorsPiecesKnockThePlayer) {
    const auto play = [&](std::uint64_t seed, const char* data) {
        auto options = Options("3-04", Scripts().at("3-04"), data);
        options.assetRoot = LURKWOOD_ASSET_DIR;
        options.maxSeconds = 40;
        options.seed = seed;
        const auto r = Lurkwood::Session::RunLevel(options);
        EXPECT_EQ(r.outcome, "win");
        return r.player.value_or(Platform::Vector3{});
    };
    const Platform::Vector3 seven = play(7, "seven");
    const Platform::Vector3 again = play(7, "again");
    const Platform::Vector3 eight = play(8, "eight");
    EXPECT_EQ(seven, again);
    EXPECT_NE(seven, eight);
}

}  // namespace
