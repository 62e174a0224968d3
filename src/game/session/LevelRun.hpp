#pragma once
// One level played headless from start to outcome, for bug reproductions,
// bots and level checks: the launch services, the level record and its
// template, a scripted input, and everything the run left behind.
//
// The run owns the process-wide state it touches while it lasts (the data
// directory override, the storage, the analytics providers, its services in
// the registry) and gives it back at the end. Main thread only; one run at a
// time.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/session/InputScript.hpp"
#include "game/session/RecordingAnalytics.hpp"
#include "game/session/TurnLog.hpp"
#include "game/views/GameState.hpp"
#include "platform/math/Math.hpp"

namespace Lurkwood::Session {

// A run that cannot start: records, level, template, data directory. The
// message names what is wrong.
class SessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UnknownLevelError : public SessionError {
public:
    using SessionError::SessionError;
};

struct PhaseChange {
    Views::GameState state = Views::GameState::Loading;
    double t = 0;  // level time of the first frame that showed it
};

// One frame of a run as the wall clock saw it: the level's phase at its
// start and at its end, and how long the frame took to compute.
struct FrameTiming {
    Views::GameState before = Views::GameState::Loading;
    Views::GameState after = Views::GameState::Loading;
    double seconds = 0;
};

struct RunOptions {
    std::filesystem::path assetRoot;  // records and templates
    std::filesystem::path dataDir;    // empty: the usual application data directory
    std::string levelId;  // a record id, or the name of a template outside the catalogue
    InputScript script;
    double maxSeconds = 120;  // of game time from the level's first frame
    std::uint64_t seed = 1;
    // The providers of this build next to the recorder; tests may leave them
    // out to keep their journals and threads away.
    bool realAnalytics = true;
    // Frames follow the wall clock, for watching a run (the stand-in
    // services answer in wall-clock time too); otherwise as fast as it goes.
    bool pacedToWallClock = false;
    // Remote settings and advertising start once analytics is ready, as when
    // the game launches; otherwise the run leaves them alone.
    bool launchServices = false;
    // Told of every frame, for measurements; empty: frames are not timed.
    std::function<void(const FrameTiming&)> onFrame;
    // Told of each phase change and each pursuer's turn as they happen.
    std::function<void(const PhaseChange&)> onPhase;
    std::function<void(const Turn&)> onTurn;
};

enum class EndReason {
    GameEnd,    // the level raised its end event (two seconds after the outcome)
    Tail,       // two seconds after the outcome, without the end event
    TimeLimit,  // maxSeconds of game time went by first
    Quit,       // Ctrl+C
};

std::string_view ToString(EndReason reason);

struct RunResult {
    std::string level;
    std::string levelTemplate;
    std::uint64_t seed = 1;
    std::string outcome = "none";  // "win", "lost" or "none"
    std::optional<double> outcomeTime;
    std::int32_t stars = 0;
    // A level without a countdown scores a win with its whole time; none
    // when such a level is not won.
    std::optional<float> remainingTime;
    EndReason endedBy = EndReason::TimeLimit;
    double duration = 0;  // level time of the last frame
    std::uint64_t frames = 0;
    std::vector<PhaseChange> states;
    std::vector<Turn> turns;
    std::optional<Platform::Vector3> player;  // at the end; a ragdoll character by its hip
    std::vector<RecordedReport> analytics;
    nlohmann::json stored = nlohmann::json::object();  // the save file after the run
};

// Throws UnknownLevelError for an id no record or template has, and
// SessionError for any other fault that keeps the run from starting.
RunResult RunLevel(const RunOptions& options);

// Every level id RunLevel accepts: the catalogue's in play order (per chapter,
// tutorials first), then the templates under levels/ that no record names.
// Throws SessionError when the catalogue cannot be read.
std::vector<std::string> ListLevels(const std::filesystem::path& assetRoot);

}  // namespace Lurkwood::Session
