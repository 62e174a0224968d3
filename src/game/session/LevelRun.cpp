#include "game/session/LevelRun.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <set>
#include <utility>

#include "framework/ads/OfflineMediation.hpp"
#include "framework/ads/RecordingMediation.hpp"
#include "framework/ads/ScriptedMediation.hpp"
#include "framework/data/DataStorage.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/CatalogueLoader.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/levels/RecordReader.hpp"
#include "game/boot/Game.hpp"
#include "game/session/InputRecorder.hpp"
#include "game/session/LevelWatch.hpp"
#include "game/session/RecordedClockDriver.hpp"
#include "game/session/ScriptPlayer.hpp"
#include "game/session/StoredValues.hpp"
#include "game/views/ILevel.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/sdk/SdkSettings.hpp"
#include "platform/templates/TemplateLibrary.hpp"

namespace Lurkwood::Session {

namespace {

using Vantoril::LevelSystem::LevelData;
using Vantoril::LevelSystem::LevelManager;
using Views::GameState;

// The level's end event comes from a delay of two seconds that the frame loop
// rounds up to a whole frame; the run waits a little longer for it before it
// stops on its own.
constexpr double kTail = 2.0;
constexpr double kTailGrace = 0.25;
// The loading screen has no time-out of its own; a run gives up on a launch
// whose services never answer after this long.
constexpr std::chrono::seconds kBootLimit{30};

// Level templates are named "levels/..."; records live apart from them.
constexpr const char* kLevelsFolder = "levels";
constexpr const char* kRecordsFolder = "records";

std::unique_ptr<LevelManager> LoadCatalogue(const std::filesystem::path& assetRoot) {
    try {
        return Vantoril::LevelSystem::CatalogueLoader::Load(
            Vantoril::Records::RecordFiles(assetRoot));
    } catch (const std::exception& e) {
        throw SessionError(e.what());
    }
}

std::vector<LevelData*> CatalogueLevels(const LevelManager& catalogue) {
    std::vector<LevelData*> out;
    for (const auto* chapter : catalogue.ChapterData()) {
        out.insert(out.end(), chapter->TutLevels().begin(), chapter->TutLevels().end());
        out.insert(out.end(), chapter->LevelData().begin(), chapter->LevelData().end());
    }
    return out;
}

// Template names under levels/ that no catalogue record names, sorted.
std::vector<std::string> LooseTemplates(const std::filesystem::path& assetRoot,
                                        const LevelManager& catalogue) {
    std::set<std::string> named;
    for (const auto* level : CatalogueLevels(catalogue)) named.insert(level->LevelTemplate());
    std::vector<std::string> out;
    const auto folder = assetRoot / kLevelsFolder;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory() && it->path().filename() == kRecordsFolder) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Below the root by construction: no need to resolve links for it.
        auto relative = it->path().lexically_relative(assetRoot);
        relative.replace_extension();
        const std::string name = relative.generic_string();
        if (!named.contains(name)) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A test level outside the catalogue plays with a stand-in record; its index
// keeps its stored stars away from every catalogue level's.
constexpr std::int32_t kLooseLevelIndex = -1;

std::unique_ptr<LevelData> LooseRecord(const std::string& templateName) {
    LevelData::Authored authored;
    authored.id = templateName;
    authored.levelTemplate = templateName;
    auto record = std::make_unique<LevelData>(std::move(authored));
    record->SetIndex(kLooseLevelIndex);
    record->SetLocalIndex(kLooseLevelIndex);
    return record;
}

// A frame driver that also times each of the level's frames for the run's
// listener; the launcher's and the loading screen's frames are not the
// level's, so the listener counts level time from its first call.
class TimedDriver final : public Platform::IFrameDriver {
public:
    TimedDriver(Platform::IFrameDriver& inner, const LevelObserver& observer,
                const ScriptPlayer& script, std::function<void(const FrameTiming&)> onFrame)
        : inner(inner), observer(observer), script(script), onFrame(std::move(onFrame)) {}

    void StepFrame() override {
        if (!onFrame) return inner.StepFrame();
        FrameTiming timing;
        timing.before = StateNow();
        const auto start = std::chrono::steady_clock::now();
        inner.StepFrame();
        timing.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        timing.after = StateNow();
        // The script starts in the input phase of the level's first frame.
        if (script.Started()) onFrame(timing);
    }
    bool QuitRequested() const override { return inner.QuitRequested(); }

private:
    GameState StateNow() const {
        return observer.Level() ? observer.Level()->State() : GameState::Loading;
    }
    Platform::IFrameDriver& inner;
    const LevelObserver& observer;
    const ScriptPlayer& script;
    std::function<void(const FrameTiming&)> onFrame;
};

}  // namespace

std::string_view ToString(EndReason reason) {
    switch (reason) {
        case EndReason::GameEnd:
            return "gameEnd";
        case EndReason::Tail:
            return "outcome";
        case EndReason::TimeLimit:
            return "timeLimit";
        case EndReason::FrameLimit:
            return "frameLimit";
        case EndReason::Quit:
            return "quit";
    }
    return "unknown";
}

std::vector<std::string> ListLevels(const std::filesystem::path& assetRoot) {
    const auto catalogue = LoadCatalogue(assetRoot);
    std::vector<std::string> out;
    for (const auto* level : CatalogueLevels(*catalogue)) out.push_back(level->Id());
    for (auto& name : LooseTemplates(assetRoot, *catalogue)) out.push_back(std::move(name));
    return out;
}

RunResult RunLevel(const RunOptions& options) {
    auto reports = std::make_shared<std::vector<RecordedReport>>();
    const ScriptPlayer* scriptClock = nullptr;
    GameOptions boot;
    boot.assetRoot = options.assetRoot;
    boot.services.dataDir = options.dataDir;
    auto recorder = std::make_unique<RecordingAnalytics>(
        reports, [&scriptClock] { return scriptClock ? scriptClock->LevelTime() : 0.0; });
    // Without this build's providers the recorder is the only one.
    (options.realAnalytics ? boot.services.moreAnalytics : boot.services.analytics)
        .push_back(std::move(recorder));
    boot.services.withoutServiceDelays = !options.serviceDelays;
    // What the adapter told the game goes through these once a frame, on the
    // main thread, at the frame's start: by frame, a replay can repeat it.
    Vantoril::AdsSystem::RecordingMediation* adRecorder = nullptr;
    Vantoril::AdsSystem::ScriptedMediation* adScript = nullptr;
    if (const auto& timeline = options.script.Ads()) {
        auto scripted = std::make_unique<Vantoril::AdsSystem::ScriptedMediation>(*timeline);
        adScript = scripted.get();
        boot.services.mediation = std::move(scripted);
    } else if (options.adNetwork) {
        // The stand-in network's fills are draws of the run too.
        boot.services.adFillSeed = options.seed;
        boot.services.adsClosedByPlayer = options.adsClosedByPlayer;
        if (options.record)
            boot.services.wrapMediation = [&adRecorder](auto inner) {
                auto recording =
                    std::make_unique<Vantoril::AdsSystem::RecordingMediation>(std::move(inner));
                adRecorder = recording.get();
                return std::unique_ptr<Vantoril::AdsSystem::IMediation>(std::move(recording));
            };
    } else {
        boot.services.mediation = std::make_unique<Vantoril::AdsSystem::OfflineMediation>();
    }
    // A record outside the catalogue must outlive the game that plays it.
    std::unique_ptr<LevelData> looseRecord;
    std::optional<Game> game;
    try {
        game.emplace(std::move(boot));
    } catch (const BootError& e) {
        throw SessionError(e.what());
    }
    game->Engine().Random().Seed(options.seed);

    LevelData* record = nullptr;
    if (!options.levelId.empty()) {
        for (auto* level : CatalogueLevels(game->Catalogue()))
            if (level->Id() == options.levelId) record = level;
        if (!record) {
            const auto loose = LooseTemplates(options.assetRoot, game->Catalogue());
            if (std::find(loose.begin(), loose.end(), options.levelId) == loose.end())
                throw UnknownLevelError("unknown level '" + options.levelId +
                                        "' (lurkwood --list-levels prints every level id)");
            looseRecord = LooseRecord(options.levelId);
            record = looseRecord.get();
        }
        // Loading checks every field and reference; whether the root is a
        // level the game's start-up checks when it opens it.
        try {
            game->Templates().Load(record->LevelTemplate());
        } catch (const std::exception& e) {
            throw SessionError("level '" + record->Id() + "': " + e.what());
        }
        game->PlayLevel(record);
    }

    RunResult result;
    {
        LevelObserver observer(
            game->Engine(), [&game] { return game->Level(); },
            [&scriptClock] { return scriptClock ? scriptClock->LevelTime() : 0.0; });
        observer.onPhase = options.onPhase;
        observer.Turns().onAppend = options.onTurn;
        ScriptPlayer script(game->Engine(), options.script,
                            [&observer] { return observer.Attach(); });
        scriptClock = &script;
        std::optional<InputRecorder> recorder;
        if (options.record)
            recorder.emplace(game->Engine(), [&script]() -> std::optional<double> {
                if (!script.Started()) return std::nullopt;
                return script.LevelTime();
            });
        Platform::Engine& engine = game->Engine();
        engine.OnFeedInput += Platform::Listener<>(&result, "RecordedAdvertising", [&] {
            if (adRecorder) adRecorder->DeliverPending(engine.Clock().frameCount);
            if (adScript) adScript->DeliverDue(engine.Clock().frameCount);
        });
        std::unique_ptr<Platform::IFrameDriver> frames;
        RecordedClockDriver* recordedClock = nullptr;
        if (options.frameDriver) {
            frames = options.frameDriver(game->Engine());
        } else if (!options.script.FrameTimes().empty() ||
                   !options.script.BootFrameTimes().empty()) {
            // Until the launch has started advertising, its services' answers
            // decide which frames the recorded events land in.
            std::function<bool()> awaiting;
            if (adScript) awaiting = [adScript] { return !adScript->Listened(); };
            auto recorded = std::make_unique<RecordedClockDriver>(
                game->Engine(), script, options.script.FrameTimes(),
                options.script.BootFrameTimes(), std::move(awaiting));
            recordedClock = recorded.get();
            if (options.script.EndsWithQuit()) recorded->QuitWhenPlayed();
            frames = std::move(recorded);
        } else {
            auto headless = std::make_unique<Platform::HeadlessDriver>(game->Engine());
            headless->SetPacedToWallClock(options.pacedToWallClock);
            frames = std::move(headless);
        }
        TimedDriver driver(*frames, observer, script, options.onFrame);
        std::optional<LevelWatch> watch;
        if (options.watchLevel) watch.emplace(*game);

        const auto bootStart = std::chrono::steady_clock::now();
        std::optional<EndReason> reason;
        const auto finished = [&]() -> bool {
            if (const auto& failure = game->StartUpFailure()) throw SessionError(*failure);
            if (!script.Started()) {
                if (game->GameStartUp() && !game->Level())
                    throw SessionError("the game scene opened without its level (see the log)");
                if (std::chrono::steady_clock::now() - bootStart > kBootLimit)
                    throw SessionError(
                        "the game scene did not open within " +
                        std::to_string(
                            std::chrono::duration_cast<std::chrono::seconds>(kBootLimit).count()) +
                        " s: the launch services never reported ready");
                return false;
            }
            if (watch) {
                watch->Poll();
                return false;
            }
            const double realTime = game->Engine().Clock().realTime;
            // A person plays on until they close the window; a play that
            // ended so replays to the same quit, after its last recorded
            // frame (RecordedClockDriver).
            const bool untilQuit = options.untilQuit || options.script.EndsWithQuit();
            // Events still to come may leave the result popup for another
            // level: the level's end ends the run only after the last.
            if (!untilQuit && script.Through() && observer.EndEvent())
                reason = EndReason::GameEnd;
            else if (!untilQuit && script.Through() && observer.EndedAtRealTime() &&
                     realTime + 1e-9 >= *observer.EndedAtRealTime() + kTail + kTailGrace)
                reason = EndReason::Tail;
            else if (!options.script.EndsWithQuit() &&
                     script.LevelTime() + 1e-9 >= options.maxSeconds &&
                     (!recordedClock || recordedClock->Played()))
                reason = EndReason::TimeLimit;
            else if (options.maxFrames && script.LevelFrames() >= *options.maxFrames)
                reason = EndReason::FrameLimit;
            return reason.has_value();
        };
        if (game->Run(driver, finished) == RunEnd::Quit) reason = EndReason::Quit;
        engine.OnFeedInput.RemoveOwner(&result);
        if (recorder) {
            result.recorded = recorder->Script(options.seed);
            if (adRecorder) result.recorded->SetAds(adRecorder->Timeline());
            result.recorded->SetEndsWithQuit(reason == EndReason::Quit);
        }
        if (adScript && adScript->Divergences() > 0)
            Platform::Log::Warning("replay: the recorded advertising was not played as recorded (" +
                                   std::to_string(adScript->Divergences()) + " differences)");

        result.levels = observer.Played();
        if (!result.levels.empty()) {
            static_cast<LevelResult&>(result) = result.levels.back();
        } else if (const LevelData* current = game->Catalogue().CurrentLevel()) {
            result.level = current->Id();
            result.levelTemplate = current->LevelTemplate();
        }
        result.seed = options.seed;
        result.endedBy = reason.value_or(EndReason::Quit);
        result.frames = script.LevelFrames();
        result.duration = script.LevelTime();
        // What the file says, not what memory holds: a value the level set but
        // never saved is not part of the save.
        try {
            Vantoril::DataStorage::GameData::WaitForSaves();
            const Vantoril::DataStorage::DataStorage saved(
                Vantoril::DataStorage::GameData::kFileName);
            result.stored = StoredValues(saved.Data());
        } catch (const std::exception& e) {
            throw SessionError(std::string("reading the save file back: ") + e.what());
        }
        scriptClock = nullptr;
    }
    game.reset();
    result.analytics = *reports;
    return result;
}

}  // namespace Lurkwood::Session
