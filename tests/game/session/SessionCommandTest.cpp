// The level run as the command line sees it: exit codes, messages on the
// error stream, and the report file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "framework/data/PersistentData.hpp"
#include "framework/data/StorageCodec.hpp"
#include "game/session/LevelRunFixture.hpp"
#include "game/session/SessionCommand.hpp"

namespace GameSessionTests {
namespace {

using namespace Lurkwood::Session;

// Each test writes an input script into the test's folder, runs RunLevelCommand in this process
// with string streams for output, and reads back the exit code, the messages and report.json.
// Command keeps input, report and save data under that one folder, so a test can plant files there
// before Execute or look for leftovers after it. Report should be called only after a run that
// wrote its file, since parsing a missing one throws. The parameterised suites below reuse this
// fixture for seeds and for faults.
class SessionCommandTest : public LevelRunTest {
protected:
    LevelCommand Command(const std::string& level, const std::string& script) {
        LevelCommand command;
        command.assetRoot = kAssetRoot;
        command.levelId = level;
        command.inputFile = dir / "input.json";
        command.reportFile = dir / "report.json";
        command.dataDir = dir / "data";
        command.maxSeconds = 20;
        command.realAnalytics = false;
        // The temporary stream is closed at the end of this statement, so the script is fully on
        // disk before the command opens it.
        std::ofstream(command.inputFile) << script;
        return command;
    }
    int Execute(const LevelCommand& command) { return RunLevelCommand(command, out, err); }
    nlohmann::json Report() {
        std::ifstream in(dir / "report.json");
        return nlohmann::json::parse(in);
    }

    std::ostringstream out, err;
};

// The joystick starts the countdown at once and "done" ends the player phase at 2 seconds, which
// is where the 28 seconds remaining and the EnemyPhase time of 2.0 come from.
constexpr const char* kWin =
    R"({"events": [{"t": 0, "joystick": [0, 1]}, {"t": 2, "press": "done"}]})";

TEST_F(SessionCommandTest, WinWritesTheWholeReport) {
    auto command = Command("test_win", kWin);
    command.seed = 77;
    ASSERT_EQ(Execute(command), kExitOutcome) << err.str();
    const auto report = Report();
    EXPECT_EQ(report["level"], "test_win");
    EXPECT_EQ(report["outcome"], "win");
    EXPECT_EQ(report["stars"], 3);
    EXPECT_EQ(report["seed"], 77);
    EXPECT_NEAR(report["remainingTime"].get<double>(), 28, 1e-3);
    EXPECT_EQ(report["endedBy"], "gameEnd");
    ASSERT_EQ(report["states"].size(), 4u);
    EXPECT_EQ(report["states"][2], (nlohmann::json{{"state", "EnemyPhase"}, {"t", 2.0}}));
    EXPECT_EQ(report["turns"][0]["route"], "ladder");
    EXPECT_EQ(report["player"]["position"].size(), 3u);
    const auto& start = report["analytics"][2];  // after the launch's two first loads
    EXPECT_EQ(start["moment"], "OnLevelStart");
    EXPECT_EQ(start["event"], "level_start");
    EXPECT_EQ(start["lvl"], 0);
    EXPECT_EQ(start["params"][0],
              (nlohmann::json{{"key", "level"}, {"type", "string"}, {"value", "1"}}));
    EXPECT_EQ(report["stored"]["star"]["type"], "int32");
    // Written beside the target and renamed: nothing else is left over.
    int files = 0;
    // The iterator doesn't descend, and the data folder isn't a regular file, so save files don't
    // count. A leftover temporary would make the total 3.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file()) ++files;
    EXPECT_EQ(files, 2);  // input.json and report.json
}

// A recorded play carries the seed it drew from; a replay takes it unless
// told otherwise.
constexpr const char* kSeededWin =
    R"({"seed": 4000000000,
        "events": [{"t": 0, "joystick": [0, 1]}, {"t": 2, "press": "done"}]})";

// One way of giving a seed and the seed the report must then show. An empty option leaves the
// choice to the script, and a script without a seed leaves it to kDefaultSeed.
struct SeedCase {
    const char* name;
    const char* script;
    std::optional<std::uint64_t> option;
    std::uint64_t played;
};

class SessionCommandSeedTest : public SessionCommandTest,
                               public ::testing::WithParamInterface<SeedCase> {};

TEST_P(SessionCommandSeedTest, PlaysWithTheSeedItWasGiven) {
    auto command = Command("test_win", GetParam().script);
    command.seed = GetParam().option;
    ASSERT_EQ(Execute(command), kExitOutcome) << err.str();
    EXPECT_EQ(Report()["seed"], GetParam().played);
}

// The script's 4000000000 is above the signed 32-bit limit of 2147483647, so these cases also fail
// if the seed is narrowed to an int on its way to the report.
INSTANTIATE_TEST_SUITE_P(
    Seeds, SessionCommandSeedTest,
    ::testing::Values(SeedCase{"TheScripts", kSeededWin, std::nullopt, 4000000000u},
                      SeedCase{"TheOptionOverTheScripts", kSeededWin, 77u, 77u},
                      SeedCase{"TheDefault", kWin, std::nullopt, kDefaultSeed}),
    [](const auto& info) { return info.param.name; });

// With no events the joystick never moves, so the level never leaves its loading state and only
// the limit can end the run. The report still has to hold "turns" as an empty array, not null.
TEST_F(SessionCommandTest, RunCutShortByTheTimeLimitStillReports) {
    auto command = Command("test_win", R"({"events": []})");
    command.maxSeconds = 1;
    EXPECT_EQ(Execute(command), kExitNoOutcome) << err.str();
    const auto report = Report();
    EXPECT_EQ(report["outcome"], "none");
    EXPECT_EQ(report["endedBy"], "timeLimit");
    EXPECT_EQ(report["turns"], nlohmann::json::array());
}

// A save is bytes: a key that is not UTF-8 made the report writer throw,
// and the run ended with no report and a message naming nothing.
TEST_F(SessionCommandTest, SaveTextsThatAreNotUtf8StillGiveAReport) {
    Vantoril::DataStorage::PersistentData saved;
    saved.Set("bad\xff key", std::string("caf\xe9 \\ text"));
    saved.Set("fine", std::string("caf\xc3\xa9 \\ text"));
    std::filesystem::create_directories(dir / "data");
    const auto bytes = Vantoril::DataStorage::StorageCodec::Encode(saved);
    // The save must be in place before the run, under the folder that Command sets as dataDir.
    // Binary mode keeps the encoded bytes unchanged.
    std::ofstream(dir / "data" / "data.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    ASSERT_EQ(Execute(Command("test_win", kWin)), kExitOutcome) << err.str();
    const auto stored = Report()["stored"];
    // In a text that isn't valid UTF-8, the stray byte becomes a visible \xE9 and each real
    // backslash is doubled, so the two can't be confused. The valid text below keeps its single
    // backslash.
    EXPECT_EQ(stored["bad\\xFF key"]["value"], "caf\\xE9 \\\\ text");
    EXPECT_EQ(stored["fine"]["value"], "caf\xc3\xa9 \\ text") << "UTF-8 shows as it is";
}

// The report's temporary once had a name anyone could guess and was opened
// through whatever stood there.
TEST_F(SessionCommandTest, TheReportIsNeverWrittenThroughALink) {
    const auto victim = dir / "victim";
    std::ofstream(victim) << "untouched";
    // The command runs in this process, so getpid() here matches the id it would see itself.
    // Writing through this link would replace the text in the victim file.
    std::filesystem::create_symlink(victim,
                                    dir / ("report.json.tmp-" + std::to_string(::getpid())));
    ASSERT_EQ(Execute(Command("test_win", kWin)), kExitOutcome) << err.str();
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
    EXPECT_EQ(Report()["outcome"], "win");
}

// One run that must fail, with the fragments its message has to contain. reportIn is put straight
// in front of the file name, so a folder needs its trailing slash.
struct CommandFault {
    const char* name;
    const char* level;
    const char* script;    // null: no input file at all
    const char* reportIn;  // folder of the report below the test folder
    std::vector<std::string> mentions;
};

// Event numbers in messages count from 0: in BadEvent the first event is valid and the second,
// with the unknown press, is reported as "event 1".
const CommandFault kFaults[] = {
    {"MissingInput", "test_win", nullptr, "", {"input.json", "cannot read"}},
    {"MalformedJson", "test_win", "{\"events\": [", "", {"input.json", "line 1"}},
    {"BadEvent",
     "test_win",
     R"({"events": [{"t": 0, "joystick": [0, 1]}, {"t": 1, "press": "jump"}]})",
     "",
     {"input.json", "event 1", "\"press\""}},
    {"UnknownLevel", "nope", kWin, "", {"'nope'", "--list-levels"}},
    {"ReportFolderMissing", "test_win", kWin, "absent/", {"report.json", "cannot write"}},
};

class SessionCommandFaultTest : public SessionCommandTest,
                                public ::testing::WithParamInterface<CommandFault> {};

TEST_P(SessionCommandFaultTest, ExitsWithTwoAndSaysWhy) {
    const auto& fault = GetParam();
    auto command = Command(fault.level, fault.script ? fault.script : "");
    // Command always writes an input file, an empty one for a null script, so the missing-file
    // case has to remove it again.
    if (!fault.script) std::filesystem::remove(command.inputFile);
    command.reportFile = dir / (std::string(fault.reportIn) + "report.json");
    EXPECT_EQ(Execute(command), kExitBadRun);
    const std::string message = err.str();
    EXPECT_TRUE(message.starts_with("lurkwood: ")) << message;
    for (const auto& mention : fault.mentions)
        EXPECT_NE(message.find(mention), std::string::npos) << message << "\nlacks: " << mention;
    // A failed run must leave nothing that could be taken for a result, whether it failed before
    // playing or when writing the report.
    EXPECT_FALSE(std::filesystem::exists(command.reportFile));
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, SessionCommandFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionCommandTest, ListLevelsPrintsOneIdALine) {
    EXPECT_EQ(ListLevelsCommand(kAssetRoot, out, err), kExitOutcome);
    EXPECT_EQ(out.str(), "test_win\ntest_lose\ntest_missing\nlevels/Sandbox\nlevels/Scenery\n");
    // The test's own folder has no level catalogue, so listing it must fail. The printed list is
    // checked before this call because both calls write to the same stream.
    EXPECT_EQ(ListLevelsCommand(dir, out, err), kExitBadRun);
    EXPECT_NE(err.str().find("catalogue"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace GameSessionTests
