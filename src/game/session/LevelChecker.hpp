#pragma once
// Proves every level of the catalogue fair, headless and in this process:
//
//   idle      a first small move and Done at once: an ordinary level must be
//             lost to a pursuer, a tutorial must not be won (its goals are
//             not reached by standing about);
//   solution  <solutions>/<level id>.json must win with three stars;
//   late-0.25s, late-1s
//             so must the same solution begun that much later: a win
//             that holds only on one beat of the physics steps, or only
//             before the level has settled, is no solution;
//   trap-N    each <solutions>/<level id>.trap-N.json, a plausible wrong
//             play, must be lost.
//
// Solutions and traps are input scripts ({"events": [...]}) as `--input`
// reads them, so any of them can be replayed and watched on its own.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/session/TurnLog.hpp"

namespace Lurkwood::Session {

struct LevelCheckOptions {
    std::filesystem::path assetRoot;
    std::filesystem::path solutionsDir;  // empty: <assetRoot>/solutions
    std::filesystem::path workDir;       // where the runs keep their save files
    std::vector<std::string> levelIds;   // empty: every level of the catalogue
};

// One play of one level and what the checker made of it.
struct LevelCheckRow {
    std::string level;
    std::string play;  // "idle", "solution", "late-0.25s", "trap-1", ... or "level" when none ran
    std::string expected;  // "lost", "no win", "win 3"
    std::string outcome;   // "win", "lost", "none", or empty when nothing ran
    int stars = 0;
    std::optional<float> remainingTime;
    std::vector<Turn> turns;
    std::string failure;  // empty: the play did what was expected
};

class LevelChecker {
public:
    explicit LevelChecker(LevelCheckOptions options);

    // The rows of every level asked for, in catalogue order. Throws
    // SessionError when the catalogue cannot be read and UnknownLevelError
    // for an asked id that is no catalogue level; a level that cannot be
    // played is a failed row, and the other levels are still checked.
    std::vector<LevelCheckRow> Check() const;

    // The file names the checker looks for.
    static std::filesystem::path SolutionFile(const std::filesystem::path& dir,
                                              const std::string& levelId);
    // Traps in order of their number; gaps are allowed.
    static std::vector<std::filesystem::path> TrapFiles(const std::filesystem::path& dir,
                                                        const std::string& levelId);

private:
    LevelCheckOptions options;
};

// "Pursuer 1 ladder (Ladder 1 at Spot front), Pursuer 2 partial".
std::string DescribeTurns(const std::vector<Turn>& turns);

}  // namespace Lurkwood::Session
