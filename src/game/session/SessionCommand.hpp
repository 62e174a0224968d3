#pragma once
// The command-line faces of a level run, apart from option parsing so that
// tests can drive them and read their exit codes:
//
//   lurkwood --headless --level ID --input FILE --report FILE
//            [--data-dir DIR] [--seed N] [--max-seconds N] [--record FILE]
//   lurkwood --list-levels
//
// Exit codes: 0 the level reached an outcome; 1 the run ended first (time
// limit, Ctrl+C), with a report all the same; 2 nothing was run: bad input,
// an unknown level, a level that cannot be set up, a report that cannot be
// written.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace Lurkwood::Session {

inline constexpr int kExitOutcome = 0;
inline constexpr int kExitNoOutcome = 1;
inline constexpr int kExitBadRun = 2;

inline constexpr std::uint64_t kDefaultSeed = 1;

struct LevelCommand {
    std::filesystem::path assetRoot;
    std::string levelId;
    std::filesystem::path inputFile;
    std::filesystem::path reportFile;
    std::filesystem::path dataDir;     // empty: the usual application data directory
    std::filesystem::path recordFile;  // empty: the play is not written down
    // None: the script's own (a recorded play carries the one it drew
    // from), else kDefaultSeed.
    std::optional<std::uint64_t> seed;
    double maxSeconds = 120;
    bool realAnalytics = true;
};

// Messages go to `err` as "lurkwood: ...", one line each.
int RunLevelCommand(const LevelCommand& command, std::ostream& out, std::ostream& err);
int ListLevelsCommand(const std::filesystem::path& assetRoot, std::ostream& out, std::ostream& err);

}  // namespace Lurkwood::Session
