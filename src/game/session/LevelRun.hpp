#pragma once
// A level played headless from start to outcome, for bug reproductions,
// bots and level checks: the game as it boots (launcher, loading screen,
// game scene), a script player, an observer of the levels, and the report of
// everything the run left behind. A script that goes on after the outcome,
// or reloads the level, plays on into the next levels: the script's clock
// runs on from the first level's first frame, and the run ends at the end of
// a level once every event has been played (see EndReason), or at the time
// limit. Main thread only; one run at a time.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/session/InputScript.hpp"
#include "game/session/LevelObserver.hpp"
#include "game/session/RecordingAnalytics.hpp"
#include "game/session/TurnLog.hpp"
#include "game/views/GameState.hpp"
#include "platform/app/IFrameDriver.hpp"
#include "platform/math/Math.hpp"

namespace Platform {
class Engine;
}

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
    // A record id, or the name of a template outside the catalogue; empty:
    // the current level of the save, as a launch picks it.
    std::string levelId;
    InputScript script;
    double maxSeconds = 120;  // of script time: game time from the first level's first frame
    std::uint64_t seed = 1;
    // The providers of this build next to the recorder; tests may leave them
    // out to keep their journals and threads away.
    bool realAnalytics = true;
    // Frames follow the wall clock, for watching a run; otherwise as fast as
    // it goes.
    bool pacedToWallClock = false;
    // Advertising through the local stand-in network, which loads, fills and
    // retries on its own thread in wall-clock time, as when the game
    // launches; otherwise through an offline network that is ready at once
    // and fills nothing, so that a run's report repeats exactly. A script
    // that carries the advertising of the play it recorded plays that back
    // instead, whichever this says (see InputScript).
    bool adNetwork = false;
    // The network's full-screen ads stay up until closed on the
    // advertisement screen (a window), rather than closing by themselves.
    bool adsClosedByPlayer = false;
    // The run goes on, past the script and every level's end, until a quit:
    // a person's play in a window.
    bool untilQuit = false;
    // The stand-in services answer after their usual wall-clock delays (or
    // those of sdk_settings.json in the data directory); otherwise at once,
    // so a run does not wait on the wall clock.
    bool serviceDelays = false;
    // Told of every frame from the first level's first (a reload's loading
    // frames among them), for measurements; empty: frames are not timed.
    std::function<void(const FrameTiming&)> onFrame;
    // Told of each phase change and each pursuer's turn as they happen.
    std::function<void(const PhaseChange&)> onPhase;
    std::function<void(const Turn&)> onTurn;
    // Makes the driver of the run's frames once the game's engine is built
    // (a window's loop); none: the headless driver at its fixed frame time,
    // or at the script's recorded frame times.
    std::function<std::unique_ptr<Platform::IFrameDriver>(Platform::Engine&)> frameDriver;
    // Level frames after which the run stops: a picture of a scripted moment.
    std::optional<std::uint64_t> maxFrames;
    // The level reloads when its template or a prefab it uses changes on
    // disk, and the run goes on until a quit (LevelWatch); for authors.
    bool watchLevel = false;
    // Writes the play down as an input script with the run's seed
    // (RunResult::recorded), and with the network's advertising when
    // adNetwork is on.
    bool record = false;
};

// A level's end ends the run only once the script has no event left to play;
// until then the run goes on, through the result popup and any reload. A
// recorded play is played to its last recorded frame at least, and one that
// a quit ended ends there with a quit.
enum class EndReason {
    GameEnd,     // the level raised its end event (two seconds after the outcome)
    Tail,        // two seconds after the outcome, without the end event
    TimeLimit,   // maxSeconds of script time went by first
    FrameLimit,  // maxFrames level frames went by first
    Quit,        // Ctrl+C or SIGTERM: the settings were saved as on a pause
};

std::string_view ToString(EndReason reason);

// The fields of LevelResult are those of the last level played (of the
// current level, when the run ended before any appeared).
struct RunResult : LevelResult {
    std::uint64_t seed = 1;
    EndReason endedBy = EndReason::TimeLimit;
    double duration = 0;       // script time of the last frame
    std::uint64_t frames = 0;  // from the first level's first frame
    // Every level played, in order, the last included: a script that goes on
    // through a result popup or a retry plays several.
    std::vector<LevelResult> levels;
    std::vector<RecordedReport> analytics;
    nlohmann::json stored = nlohmann::json::object();  // the save file after the run
    std::optional<InputScript> recorded;               // with RunOptions::record
};

// Throws UnknownLevelError for an id no record or template has, and
// SessionError for any other fault that keeps the run from starting or the
// game scene from opening (launch services that never report ready).
RunResult RunLevel(const RunOptions& options);

// Every level id RunLevel accepts: the catalogue's in play order (per chapter,
// tutorials first), then the templates under levels/ that no record names.
// Throws SessionError when the catalogue cannot be read.
std::vector<std::string> ListLevels(const std::filesystem::path& assetRoot);

}  // namespace Lurkwood::Session
