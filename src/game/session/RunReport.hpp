#pragma once
// A run's report as JSON, and writing it so that a reader never sees half
// of one:
//
//   {"level": "1-01", "template": "levels/Level_1_01", "seed": 1,
//    "outcome": "win" | "lost" | "none", "outcomeTime": 4.5 | null,
//    "stars": 2, "remainingTime": 12.3 | null,
//    "endedBy": "gameEnd" | "outcome" | "timeLimit" | "quit",
//    "duration": 6.5, "frames": 390,
//    "states": [{"state": "Loading", "t": 0}, {"state": "PlayerPhase", "t": 0}, ...],
//    "turns": [{"pursuer": "Enemy", "route": "ladder", "ladder": "Ladder 1",
//               "placeholder": "Spot 2"}, ...],
//    "player": {"position": [x, y, z]} | null,
//    "levels": [{"level": "1-01", "template": ..., "outcome": ..., "outcomeTime": ...,
//                "stars": ..., "remainingTime": ..., "states": [...], "turns": [...],
//                "player": ...}, ...],
//    "analytics": [{"t": 0, "moment": "OnLevelStart", "event": "level_start", "lvl": 0,
//                   "params": [{"key": "level", "type": "string", "value": "1"}, ...]}, ...],
//    "stored": {"<key>": {"type": "int32", "value": 3}, ...}}
//
// The level's fields (level to player) are those of the last level played;
// "levels" is there when the run played more than one, each in the order
// played, the last included. Times are seconds of game time from the first
// level's first frame, the same clock as the input script's t, to the
// microsecond; the values inside analytics parameters are as reported. An
// analytics entry's "event" is the name the services are sent for it
// ("level_1_win" for OnLevelCompleted of index 0), absent when that report
// sends nothing.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>

#include "game/session/LevelRun.hpp"

namespace Lurkwood::Session {

class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

nlohmann::json ReportJson(const RunResult& result);

// Writes beside the target, to a new file of a random name, and renames it
// into place. Throws ReportError naming the file; the target is then
// untouched.
void WriteReport(const std::filesystem::path& file, const nlohmann::json& report);

}  // namespace Lurkwood::Session
