/*
 * Turns a level command into a run, a JSON report and a one-line summary, and prints the list of
 * levels. Loading the script, running the level, writing the report and saving the recording share
 * one try block. An exception from any of them becomes an error line and the bad-run code, and no
 * summary is printed.
 */
#include "game/session/SessionCommand.hpp"

#include <exception>

#include "game/session/InputScript.hpp"
#include "game/session/LevelRun.hpp"
#include "game/session/RunReport.hpp"

namespace Lurkwood::Session {

int RunLevelCommand(const LevelCommand& command, std::ostream& out, std::ostream& err) {
    RunOptions options;
    options.assetRoot = command.assetRoot;
    options.dataDir = command.dataDir;
    options.levelId = command.levelId;
    options.maxSeconds = command.maxSeconds;
    options.realAnalytics = command.realAnalytics;
    options.record = !command.recordFile.empty();
    RunResult result;
    try {
        options.script = InputScript::Load(command.inputFile);
        // The command's seed wins, then the script's, then the default: no command seed and a
        // script seed of 7 give 7.
        options.seed = command.seed.value_or(options.script.Seed().value_or(kDefaultSeed));
        result = RunLevel(options);
        WriteReport(command.reportFile, ReportJson(result));
        if (result.recorded) result.recorded->Save(command.recordFile);
    } catch (const std::exception& e) {
        err << "lurkwood: " << e.what() << "\n";
        return kExitBadRun;
    }
    out << "Level " << result.level << ": " << result.outcome;
    if (result.outcome == "win") out << " with " << result.stars << " star(s)";
    out << " after " << result.duration << " s (" << ToString(result.endedBy)
        << "); report: " << command.reportFile.string() << "\n";
    // A lost level is still an outcome and exits with 0; only "none" gives kExitNoOutcome.
    return result.outcome == "none" ? kExitNoOutcome : kExitOutcome;
}

int ListLevelsCommand(const std::filesystem::path& assetRoot, std::ostream& out,
                      std::ostream& err) {
    try {
        for (const auto& id : ListLevels(assetRoot)) out << id << "\n";
    } catch (const std::exception& e) {
        err << "lurkwood: " << e.what() << "\n";
        return kExitBadRun;
    }
    return kExitOutcome;
}

}  // namespace Lurkwood::Session
