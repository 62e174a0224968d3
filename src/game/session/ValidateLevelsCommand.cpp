/*
 * Runs the level checker over the requested levels and prints its rows as an aligned table, then a
 * line per failure and a line of totals. Two scope guards surround the check: one provides the
 * work directory, the other silences the console log. The rows are held outside their scope, so
 * printing starts once both guards have ended. A play has failed when its row carries a failure
 * text, which decides both the verdict column and the exit code.
 */
#include "game/session/ValidateLevelsCommand.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <system_error>

#include <unistd.h>

#include "game/session/LevelRun.hpp"
#include "game/session/SessionCommand.hpp"
#include "platform/log/Log.hpp"

namespace Lurkwood::Session {

namespace {

std::string Remaining(const std::optional<float>& t) {
    if (!t) return "-";
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f", static_cast<double>(*t));
    return text.data();
}

// The game's log lines would bury the table; failures come back as rows.
class QuietConsole {
public:
    QuietConsole() : was(Platform::Log::IsConsoleEnabled()) {
        Platform::Log::SetConsoleEnabled(false);
    }
    // Puts back the earlier setting instead of switching the console on, so a console that was
    // already off stays off.
    ~QuietConsole() { Platform::Log::SetConsoleEnabled(was); }

private:
    bool was;
};

class WorkDirectory {
public:
    // Ownership is settled before the body moves from asked; a directory the caller named is
    // neither emptied here nor deleted later.
    explicit WorkDirectory(std::filesystem::path asked) : owned(asked.empty()) {
        path = owned ? std::filesystem::temp_directory_path() /
                           ("lurkwood-validate-" + std::to_string(::getpid()))
                     : std::move(asked);
        // A directory left behind under the same process id would otherwise bring its old files
        // into this check.
        if (owned) std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~WorkDirectory() {
        // With an error code a failed removal is ignored; an exception leaving the destructor
        // would end the program.
        std::error_code ec;
        if (owned) std::filesystem::remove_all(path, ec);
    }
    const std::filesystem::path& Path() const { return path; }

private:
    bool owned;
    std::filesystem::path path;
};

}  // namespace

void PrintCheckTable(const std::vector<LevelCheckRow>& rows, std::ostream& out) {
    const std::array<std::string, 8> header{"level", "play",   "expected", "outcome",
                                            "stars", "remain", "verdict",  "routes"};
    std::vector<std::array<std::string, 8>> cells;
    for (const auto& row : rows)
        cells.push_back({row.level, row.play, row.expected, row.outcome.empty() ? "-" : row.outcome,
                         row.outcome == "win" ? std::to_string(row.stars) : "-",
                         Remaining(row.remainingTime), row.failure.empty() ? "ok" : "FAIL",
                         DescribeTurns(row.turns)});
    std::array<std::size_t, 8> width{};
    for (std::size_t c = 0; c < header.size(); ++c) {
        width[c] = header[c].size();
        for (const auto& line : cells) width[c] = std::max(width[c], line[c].size());
    }
    const auto print = [&](const std::array<std::string, 8>& line) {
        for (std::size_t c = 0; c < line.size(); ++c) {
            out << line[c];
            // Pads to the widest cell plus two: "win" in a column 8 wide gets 8 - 3 + 2 = 7
            // spaces. The last column gets none, so lines have no trailing blanks.
            if (c + 1 < line.size()) out << std::string(width[c] - line[c].size() + 2, ' ');
        }
        out << "\n";
    };
    print(header);
    for (const auto& line : cells) print(line);
}

int RunValidateLevelsCommand(const ValidateLevelsCommand& command, std::ostream& out,
                             std::ostream& err) {
    std::vector<LevelCheckRow> rows;
    try {
        // Destroyed in reverse order, also when the check throws: the console setting comes back
        // first, then an owned directory is removed.
        const WorkDirectory work(command.workDir);
        const QuietConsole quiet;
        LevelCheckOptions options;
        options.assetRoot = command.assetRoot;
        options.levelIds = command.levelIds;
        options.workDir = work.Path();
        rows = LevelChecker(options).Check();
    } catch (const std::exception& e) {
        err << "lurkwood: " << e.what() << "\n";
        return kExitBadRun;
    }
    PrintCheckTable(rows, out);
    std::size_t failures = 0;
    std::vector<std::string> levels;
    for (const auto& row : rows) {
        // A level with two plays has two rows but counts once in the totals.
        if (std::find(levels.begin(), levels.end(), row.level) == levels.end())
            levels.push_back(row.level);
        if (row.failure.empty()) continue;
        ++failures;
        err << "lurkwood: level " << row.level << ", " << row.play << ": " << row.failure << "\n";
    }
    out << levels.size() << " level(s), " << rows.size() << " play(s), " << failures
        << " failure(s)\n";
    return failures == 0 ? kExitOutcome : kExitCheckFailed;
}

}  // namespace Lurkwood::Session
