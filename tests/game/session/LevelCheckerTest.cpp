// The level checker over a copy of the shipped assets, one level at a time:
// a sound level passes every play, and each way a level, its solution or its
// traps can be wrong fails the play it shows in, with a message that says
// where to look.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/session/LevelChecker.hpp"
#include "game/session/LevelRun.hpp"
#include "game/session/LevelRunFixture.hpp"
#include "game/session/SessionCommand.hpp"
#include "game/session/ValidateLevelsCommand.hpp"
#include "support/ShippedAssetsCopy.hpp"

namespace GameSessionTests {
namespace {

using namespace Lurkwood::Session;

// Works on a private copy of the assets, so a test can overwrite levels and solutions freely
// without touching the shipped ones or another test.
class LevelCheckerTest : public LevelRunTest {
protected:
    void SetUp() override {
        // The base fixture goes first: root is built on dir, which this class does not set itself.
        LevelRunTest::SetUp();
        root = dir / "assets";
        Testing::CopyShippedAssets(root);
    }
    // Checks a single level and returns one row for each play. The checker is built anew on each
    // call, so edits made to root beforehand are what it reads, and its working files go beside
    // the assets, not among them.
    std::vector<LevelCheckRow> Check(const std::string& level) {
        LevelCheckOptions options;
        options.assetRoot = root;
        options.workDir = dir / "work";
        options.levelIds = {level};
        return LevelChecker(options).Check();
    }
    // The reference points into the caller's vector, so keep the rows in a variable; passing
    // Check(...) directly would leave it dangling after the statement. A play that is not there
    // throws, which fails the test with its name.
    static const LevelCheckRow& Row(const std::vector<LevelCheckRow>& rows,
                                    const std::string& play) {
        for (const auto& row : rows)
            if (row.play == play) return row;
        throw std::runtime_error("no row " + play);
    }
    std::filesystem::path Solutions() const { return root / "solutions"; }

    std::filesystem::path root;
};

// The five rows are idle, solution, trap-1 and the two late starts. Outcome and failure are
// separate things: idle and trap-1 are lost and still pass, because losing is what they are meant
// to do.
TEST_F(LevelCheckerTest, ASoundLevelPassesEveryPlay) {
    const auto rows = Check("1-02");
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& row : rows) EXPECT_EQ(row.failure, "") << row.play;
    EXPECT_EQ(Row(rows, "idle").outcome, "lost");
    const auto& solution = Row(rows, "solution");
    EXPECT_EQ(solution.outcome, "win");
    EXPECT_EQ(solution.stars, 3);
    // Stops here when no time was recorded, since the next line dereferences the value.
    ASSERT_TRUE(solution.remainingTime.has_value());
    EXPECT_NEAR(*solution.remainingTime, 27.0f, 0.05f);
    EXPECT_EQ(DescribeTurns(solution.turns), "Pursuer 1 partial");
    EXPECT_EQ(Row(rows, "trap-1").outcome, "lost");
    // Begun later, the same solution wins the same way.
    for (const char* late : {"late-0.25s", "late-1s"}) {
        EXPECT_EQ(Row(rows, late).outcome, "win") << late;
        EXPECT_EQ(Row(rows, late).stars, 3) << late;
    }
}

// Left idle, a tutorial ends in "none" and passes, whereas an ordinary level left idle has to be
// lost.
TEST_F(LevelCheckerTest, ATutorialIsCheckedForItsGoalsNotForPursuers) {
    const auto rows = Check("tut_1_1");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(Row(rows, "idle").outcome, "none");
    EXPECT_EQ(Row(rows, "idle").failure, "");
    EXPECT_EQ(Row(rows, "solution").outcome, "win");
    EXPECT_EQ(Row(rows, "solution").failure, "");
}

// One way to spoil level 1-02. The edit in make is applied to the copied assets before the check,
// and message is a fragment that the failure of the named play must contain.
struct Fault {
    const char* name;
    const char* play;  // the row that fails
    const char* message;
    std::function<void(const std::filesystem::path& root)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the fault's name for the
// parameter; without it the failure output would fall back to the struct's raw bytes. It has to
// stay in the namespace of Fault.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

// Replaces the whole file, or creates it. The stream closes within the statement, so the checker
// that runs next reads the complete text.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// Tests further down pick entries by position, 4 for TrapThatWins and 6 for BrokenLevelFile, so
// add new faults at the end or adjust those indices. All of them are written for level 1-02.
const Fault kFaults[] = {
    {"SolutionThatLoses", "solution", "expected a win, got lost",
     [](const auto& root) {
         // A trap is a script that loses, so put in the solution's place it gives a readable
         // solution with the wrong outcome. Without overwrite_existing the copy would throw, as
         // the target already exists.
         std::filesystem::copy_file(root / "solutions/1-02.trap-1.json",
                                    root / "solutions/1-02.json",
                                    std::filesystem::copy_options::overwrite_existing);
     }},
    {"SolutionTooSlowForThreeStars", "solution", "won with 1 star(s), not 3",
     [](const auto& root) {
         Write(root / "solutions/1-02.json",
               R"({"events": [{"t": 0.0, "joystick": [0, 1]}, {"t": 1.0, "joystick": [0, 0]},
                  {"t": 1.7, "joystick": [0, -1]}, {"t": 2.2, "joystick": [0, 0]},
                  {"t": 20.0, "press": "done"}]})");
     }},
    {"MissingSolution", "solution", "1-02.json: no such script",
     [](const auto& root) { std::filesystem::remove(root / "solutions/1-02.json"); }},
    {"MalformedSolution", "solution", "1-02.json",
     [](const auto& root) {
         Write(root / "solutions/1-02.json", R"({"events": [{"t": "soon"}]})");
     }},
    {"TrapThatWins", "trap-2", "expected a loss, got win",
     [](const auto& root) {
         // The reverse swap: a winning script filed as a second trap. Trap 1 stays in place and
         // must still pass.
         std::filesystem::copy_file(root / "solutions/1-02.json",
                                    root / "solutions/1-02.trap-2.json");
     }},
    {"LevelWithoutPursuers", "idle", "expected a loss, got win",
     [](const auto& root) {
         const auto file = root / "levels/Level_1_02.json";
         // The last two arguments keep exceptions on and let the parser skip comments, which plain
         // JSON does not allow. The dump below writes the level back without any.
         auto level = nlohmann::json::parse(std::ifstream(file), nullptr, true, true);
         auto& children = level["children"];
         // remove_if moves the children to keep to the front and erase cuts off the rest. A child
         // with no "prefab" reads as an empty string and is kept.
         children.erase(std::remove_if(children.begin(), children.end(),
                                       [](const nlohmann::json& c) {
                                           return c.value("prefab", "") == "pursuer";
                                       }),
                        children.end());
         Write(file, level.dump());
     }},
    {"BrokenLevelFile", "idle", "Level_1_02.json",
     [](const auto& root) {
         std::ifstream in(root / "levels/Level_1_02.json");
         std::stringstream text;
         text << in.rdbuf();
         std::string s = text.str();
         const std::string crate = R"("name": "Crate 1", "position": [0, 0.5, -1])";
         // Edits the text directly and relies on the crate's line being spelled exactly like this
         // in the level. If it changes there, find returns npos and replace throws
         // std::out_of_range, so the test fails loudly instead of checking an unspoiled level.
         s.replace(s.find(crate), crate.size(), R"("name": "Crate 1", "position": "north")");
         Write(root / "levels/Level_1_02.json", s);
     }},
};

class LevelCheckerFaultTest : public LevelCheckerTest,
                              public ::testing::WithParamInterface<Fault> {};

// Checks both sides: the named play fails with the expected message, and the fault does not spill
// over into plays it has nothing to do with.
TEST_P(LevelCheckerFaultTest, FailsThePlayThatShowsIt) {
    const Fault& f = GetParam();
    f.make(root);
    const auto rows = Check("1-02");
    const auto& row = Row(rows, f.play);
    EXPECT_NE(row.failure.find(f.message), std::string::npos) << row.failure;
    // A level that cannot be set up is played no further; any other fault
    // leaves the other plays passing, but for the solution's late starts,
    // which share a wrong solution's fault.
    if (std::string(f.play) == "idle") return;
    // For a solution fault the late rows may fail or be absent, so they are passed over; for a
    // trap fault they must pass like the rest.
    const bool solution = std::string(f.play) == "solution";
    for (const auto& other : rows)
        if (other.play != f.play && !(solution && other.play.starts_with("late-"))) {
            EXPECT_EQ(other.failure, "") << other.play;
        }
}

INSTANTIATE_TEST_SUITE_P(Faults, LevelCheckerFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the same fault as BrokenLevelFile, whose case looks for the file's name. Here the message
// must also lead to the object and its field, and the single row shows that no further play was
// tried.
TEST_F(LevelCheckerTest, ABrokenLevelFileNamesTheFieldAndIsPlayedNoFurther) {
    kFaults[6].make(root);
    const auto rows = Check("1-02");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].failure.find("position"), std::string::npos) << rows[0].failure;
    EXPECT_NE(rows[0].failure.find("Crate 1"), std::string::npos) << rows[0].failure;
}

// Walks north through the shelter's doorway 0.75 from its middle: on the
// first frame's beat the player slips past the jamb, a quarter second
// later a physics step more of the walk back puts it on the jamb, and the
// doorway crate never comes.
constexpr const char* kSolutionOnOneBeat = R"({"events": [
  {"t": 0.0, "joystick": [1, 0]},
  {"t": 1.0, "joystick": [0, 0]},
  {"t": 1.7, "joystick": [-1, 0]},
  {"t": 2.2, "joystick": [0, 0]},
  {"t": 2.5, "joystick": [-1, 0]},
  {"t": 2.84, "joystick": [0, 1]},
  {"t": 3.84, "joystick": [-1, 0]},
  {"t": 4.14, "joystick": [0, 0]},
  {"t": 4.84, "joystick": [1, 0]},
  {"t": 5.43, "joystick": [0, 0]},
  {"t": 5.6, "joystick": [0.874, -0.486]},
  {"t": 6.01, "joystick": [-1, 0]},
  {"t": 6.57, "joystick": [0, 0]},
  {"t": 7.3, "joystick": [0, -1]},
  {"t": 7.75, "joystick": [0, 0]},
  {"t": 8.2, "joystick": [0, -1]},
  {"t": 8.4, "joystick": [0, 0]},
  {"t": 8.9, "press": "done"}
]})";

// Shows why the checker replays a solution from later starts: this one passes when begun at once
// and would look sound if that were the only play.
TEST_F(LevelCheckerTest, ASolutionThatWinsOnlyOnOneBeatOfThePhysicsStepsFails) {
    Write(Solutions() / "3-02.json", kSolutionOnOneBeat);
    const auto rows = Check("3-02");
    EXPECT_EQ(Row(rows, "solution").failure, "");
    EXPECT_EQ(Row(rows, "late-0.25s").failure, "expected a win, got lost");
    EXPECT_EQ(Row(rows, "late-1s").failure, "") << "a whole number of steps later";
}

TEST_F(LevelCheckerTest, AnUnreadableSolutionFailsOnceNotAgainForItsLateStarts) {
    // The empty text stands for a missing file: that round removes the solution, and the next one
    // writes it anew with an event that cannot be read.
    for (const char* text : {"", R"({"events": [{"t": "soon"}]})"}) {
        if (*text)
            Write(Solutions() / "1-02.json", text);
        else
            std::filesystem::remove(Solutions() / "1-02.json");
        const auto rows = Check("1-02");
        EXPECT_NE(Row(rows, "solution").failure, "");
        // The late rows must be absent, not merely passing. A solution that can be read but loses
        // is different: its late starts may show up as failures of their own.
        EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const auto& row) {
            return row.play.starts_with("late-");
        })) << (*text ? "malformed" : "missing");
    }
}

TEST_F(LevelCheckerTest, TrapsPlayInTheOrderOfTheirNumbers) {
    // Sorted as text, trap-10 would come before trap-2. Creating 10 first also keeps the order of
    // creation from giving the right answer by chance.
    for (const char* n : {"10", "2"})
        std::filesystem::copy_file(Solutions() / "1-02.trap-1.json",
                                   Solutions() / ("1-02.trap-" + std::string(n) + ".json"));
    // Has the prefix of a trap but no number after it, so it must be left out of the three that
    // are returned.
    Write(Solutions() / "1-02.trap-x.json", "not a trap");
    const auto traps = LevelChecker::TrapFiles(Solutions(), "1-02");
    ASSERT_EQ(traps.size(), 3u);
    EXPECT_EQ(traps[0].filename(), "1-02.trap-1.json");
    EXPECT_EQ(traps[1].filename(), "1-02.trap-2.json");
    EXPECT_EQ(traps[2].filename(), "1-02.trap-10.json");
}

// Runs one command three times for three exit codes: all plays pass, a play fails its check, and
// the level asked for does not exist.
TEST_F(LevelCheckerTest, CommandPrintsTheTableAndExitsByTheVerdict) {
    ValidateLevelsCommand command{root, {"1-02"}, dir / "work"};
    std::ostringstream out, err;
    EXPECT_EQ(RunValidateLevelsCommand(command, out, err), kExitOutcome) << err.str();
    // Matches the row with its exact spacing, so a change to the column widths has to be made here
    // as well.
    EXPECT_NE(
        out.str().find(
            "1-02   solution    win 3     win      3      27.00   ok       Pursuer 1 partial"),
        std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("1 level(s), 5 play(s), 0 failure(s)"), std::string::npos);
    EXPECT_EQ(err.str(), "");

    // Adds the winning trap to the same root, which the unchanged command reads on its next run.
    // The failure goes to the error stream with the level and play in front.
    kFaults[4].make(root);
    std::ostringstream out2, err2;
    EXPECT_EQ(RunValidateLevelsCommand(command, out2, err2), kExitCheckFailed);
    EXPECT_NE(err2.str().find("lurkwood: level 1-02, trap-2: expected a loss, got win"),
              std::string::npos)
        << err2.str();

    // The faulty trap is still in place, but the unknown id decides the result: a bad run, not a
    // failed check.
    command.levelIds = {"9-99"};
    std::ostringstream out3, err3;
    EXPECT_EQ(RunValidateLevelsCommand(command, out3, err3), kExitBadRun);
    EXPECT_NE(err3.str().find("unknown level '9-99'"), std::string::npos) << err3.str();
}

}  // namespace
}  // namespace GameSessionTests
