#pragma once
// The level checker on the command line:
//
//   lurkwood validate-levels [ID...]
//
// Prints one table row per play (level, play, expected, outcome, stars,
// remaining time, the pursuers' routes, verdict) and one "lurkwood: ..."
// line per failure on `err`. Exit codes: 0 every play did what it should;
// 1 at least one failed; 2 nothing was checked (the catalogue cannot be
// read, an unknown level id, no work directory).
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/session/LevelChecker.hpp"

namespace Lurkwood::Session {

inline constexpr int kExitCheckFailed = 1;

struct ValidateLevelsCommand {
    std::filesystem::path assetRoot;
    std::vector<std::string> levelIds;  // empty: every catalogue level
    std::filesystem::path workDir;      // empty: a fresh temporary directory, removed after
};

int RunValidateLevelsCommand(const ValidateLevelsCommand& command, std::ostream& out,
                             std::ostream& err);

void PrintCheckTable(const std::vector<LevelCheckRow>& rows, std::ostream& out);

}  // namespace Lurkwood::Session
