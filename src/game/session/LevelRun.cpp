#include "game/session/LevelRun.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <set>
#include <utility>

#include "framework/ads/Ads.hpp"
#include "framework/ads/NetworkMediation.hpp"
#include "framework/analytics/Analytics.hpp"
#include "framework/analytics/AppEventsAnalytics.hpp"
#include "framework/analytics/AttributionAnalytics.hpp"
#include "framework/analytics/SocialAnalytics.hpp"
#include "framework/core/MainThreadRunner.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/data/DataStorage.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/CatalogueLoader.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/remote_settings/RemoteConfig.hpp"
#include "framework/skins/SkinDataManager.hpp"
#include "framework/skins/SkinListLoader.hpp"
#include "game/GameComponents.hpp"
#include "game/session/ScriptPlayer.hpp"
#include "game/session/StoredValues.hpp"
#include "game/ui/UIController.hpp"
#include "game/views/ILevel.hpp"
#include "game/views/Level.hpp"
#include "game/views/Player.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/files/FileError.hpp"
#include "platform/input/Input.hpp"
#include "platform/navigation/NavigationComponents.hpp"
#include "platform/physics/PhysicsComponents.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/sdk/BuildSettings.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"

namespace Lurkwood::Session {

namespace {

using Vantoril::GameCore::ServiceLocator;
using Vantoril::LevelSystem::LevelData;
using Vantoril::LevelSystem::LevelManager;
using Vantoril::SkinSystem::SkinDataManager;
using Views::GameState;

// The level's end event comes from a delay of two seconds that the frame loop
// rounds up to a whole frame; the run waits a little longer for it before it
// stops on its own.
constexpr double kTail = 2.0;
constexpr double kTailGrace = 0.25;

// Level templates are named "levels/..."; records live apart from them.
constexpr const char* kLevelsFolder = "levels";
constexpr const char* kRecordsFolder = "records";

struct Records {
    std::unique_ptr<LevelManager> catalogue;
    std::unique_ptr<SkinDataManager> skins;
};

Records LoadRecords(const std::filesystem::path& assetRoot, bool withSkins) {
    try {
        const Vantoril::Records::RecordFiles files(assetRoot);
        Records records;
        records.catalogue = Vantoril::LevelSystem::CatalogueLoader::Load(files);
        if (withSkins) records.skins = Vantoril::SkinSystem::SkinListLoader::Load(files);
        return records;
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
        auto relative = std::filesystem::relative(it->path(), assetRoot, ec);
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

Platform::GameObject* FindByName(Platform::GameObject& object, std::string_view name) {
    if (object.Name() == name) return &object;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (auto* found = FindByName(*object.Child(i), name)) return found;
    return nullptr;
}

// Registers for the run's length what nobody else serves, and only that.
class Registrations {
public:
    template <class T>
    void Add(T* service) {
        if (ServiceLocator::IsRegistered<T>()) return;
        ServiceLocator::Register<T>(service);
        undo.push_back([] { ServiceLocator::Unregister<T>(); });
    }
    ~Registrations() {
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
    }

private:
    std::vector<std::function<void()>> undo;
};

// Gives the process-wide data directory and storage back when the run ends.
class DataDirectoryScope {
public:
    explicit DataDirectoryScope(const std::filesystem::path& dir) : overridden(!dir.empty()) {
        try {
            if (overridden) Platform::DataDirectory::SetOverride(dir);
            Vantoril::DataStorage::GameData::ResetStorage();
            path = Platform::DataDirectory::Path();
        } catch (const std::exception& e) {
            Restore();
            throw SessionError(std::string("data directory: ") + e.what());
        }
    }
    ~DataDirectoryScope() { Restore(); }
    const std::filesystem::path& Path() const { return path; }

private:
    void Restore() {
        Vantoril::DataStorage::GameData::ResetStorage();
        if (overridden) Platform::DataDirectory::ClearOverride();
        overridden = false;
    }
    bool overridden;
    std::filesystem::path path;
};

std::optional<std::string> EndedResult(const std::vector<RecordedReport>& reports) {
    for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
        if (it->moment != "OnLevelEnded" || !it->params) continue;
        if (const auto* result = it->params->TryGet("result"))
            if (const auto* text = std::get_if<std::string>(result)) return *text;
    }
    return std::nullopt;
}

}  // namespace

std::string_view ToString(EndReason reason) {
    switch (reason) {
        case EndReason::GameEnd:
            return "gameEnd";
        case EndReason::Tail:
            return "outcome";
        case EndReason::TimeLimit:
            return "timeLimit";
        case EndReason::Quit:
            return "quit";
    }
    return "unknown";
}

std::vector<std::string> ListLevels(const std::filesystem::path& assetRoot) {
    const Records records = LoadRecords(assetRoot, false);
    std::vector<std::string> out;
    for (const auto* level : CatalogueLevels(*records.catalogue)) out.push_back(level->Id());
    for (auto& name : LooseTemplates(assetRoot, *records.catalogue)) out.push_back(std::move(name));
    return out;
}

RunResult RunLevel(const RunOptions& options) {
    Records records = LoadRecords(options.assetRoot, true);
    LevelData* record = nullptr;
    for (auto* level : CatalogueLevels(*records.catalogue))
        if (level->Id() == options.levelId) record = level;
    std::unique_ptr<LevelData> looseRecord;
    if (!record) {
        const auto loose = LooseTemplates(options.assetRoot, *records.catalogue);
        if (std::find(loose.begin(), loose.end(), options.levelId) == loose.end())
            throw UnknownLevelError("unknown level '" + options.levelId +
                                    "' (lurkwood --list-levels prints every level id)");
        looseRecord = LooseRecord(options.levelId);
        record = looseRecord.get();
    }

    Platform::TemplateLibrary library(options.assetRoot);
    RegisterGameComponents();
    std::shared_ptr<const Platform::Template> levelTemplate;
    try {
        levelTemplate = library.Load(record->LevelTemplate());
    } catch (const std::exception& e) {
        throw SessionError("level '" + record->Id() + "': " + e.what());
    }

    const DataDirectoryScope dataDirectory(options.dataDir);
    const auto buildSettings = options.assetRoot / Platform::BuildSettings::kFileName;
    std::error_code ec;
    if (std::filesystem::exists(buildSettings, ec))
        Platform::BuildSettings::Install(Platform::BuildSettings::LoadFile(buildSettings));

    RunResult result;
    result.level = record->Id();
    result.levelTemplate = record->LevelTemplate();
    result.seed = options.seed;
    auto reports = std::make_shared<std::vector<RecordedReport>>();
    {
        Platform::Engine engine;
        engine.Random().Seed(options.seed);
        Platform::HeadlessDriver driver(engine);
        driver.SetPacedToWallClock(options.pacedToWallClock);
        // Subscribed before the input state is made, so that what it feeds
        // in a frame's input phase is applied in that same frame.
        ScriptPlayer script(engine, options.script);
        Platform::Input::Current();

        // A save that fails ends the step that asked for it, not the game: the
        // storage has logged it, and the files on disk are as they were.
        const auto initialize = [](auto& part) {
            try {
                part.Initialize();
            } catch (const Platform::FileError&) {
            }
        };
        initialize(*records.catalogue);
        initialize(*records.skins);
        TurnLog turns;
        turns.onAppend = options.onTurn;
        Registrations services;
        services.Add<LevelManager>(records.catalogue.get());
        services.Add<SkinDataManager>(records.skins.get());
        services.Add<TurnLog>(&turns);
        Vantoril::GameCore::MainThreadRunner::Instance();

        std::vector<std::unique_ptr<Vantoril::AnalyticsSystem::IAnalytics>> providers;
        if (options.realAnalytics) {
            providers.push_back(
                std::make_unique<Vantoril::AnalyticsSystem::AttributionAnalytics>());
            providers.push_back(std::make_unique<Vantoril::AnalyticsSystem::AppEventsAnalytics>());
            providers.push_back(std::make_unique<Vantoril::AnalyticsSystem::SocialAnalytics>());
        }
        providers.push_back(std::make_unique<RecordingAnalytics>(
            reports, [&script] { return script.LevelTime(); }));
        Vantoril::AnalyticsSystem::Analytics::Reset(std::move(providers));
        // The service threads hold on to the main-thread queue: they stop
        // here, while the engine still runs, however the run ends.
        struct AnalyticsScope {
            ~AnalyticsScope() { Vantoril::AnalyticsSystem::Analytics::Reset(); }
        } analyticsScope;
        struct LaunchScope {
            bool launched;
            ~LaunchScope() {
                if (!launched) return;
                Vantoril::AdsSystem::Ads::Reset();
                Vantoril::RemoteConfig::RemoteConfig::Reset();
            }
        } launchScope{options.launchServices};
        // The stand-in network's fills are draws of the run too.
        if (options.launchServices)
            Vantoril::AdsSystem::Ads::Reset(
                std::make_unique<Vantoril::AdsSystem::NetworkMediation>(options.seed));
        Vantoril::AnalyticsSystem::Analytics::Initialize([launch = options.launchServices] {
            if (!launch) return;
            Vantoril::RemoteConfig::RemoteConfig::Fetch(
                [] { Vantoril::AdsSystem::Ads::Initialize([] {}); });
        });

        Platform::GameObject* root = nullptr;
        Views::Level* level = nullptr;
        Views::ILevel* playable = nullptr;
        try {
            root = Platform::Instantiate(*levelTemplate);
            level = root->GetComponent<Views::Level>();
            playable = dynamic_cast<Views::ILevel*>(level);
            if (!playable)
                throw SessionError("level '" + record->Id() + "': the root of template '" +
                                   record->LevelTemplate() +
                                   "' has no level component (a Level that is an ILevel)");
        } catch (...) {
            if (root) engine.DestroyImmediate(root);
            throw;
        }
        level->levelData = record;
        playable->SetLevelData(record);
        level->Initialize();
        services.Add<Views::ILevel>(playable);
        // The in-level interface comes with the level's template until the
        // game scene has one of its own.
        UI::UIController* ui = root->GetComponentInChildren<UI::UIController>(true);
        if (ui) {
            ui->Initialize();
            services.Add<UI::UIController>(ui);
        }
        result.states.push_back({playable->State(), 0});
        if (options.onPhase) options.onPhase(result.states.back());

        bool gameEnded = false;
        std::optional<bool> endedWin;
        playable->OnGameEndEvent += Platform::Listener<bool>(&result, "GameEnd", [&](bool win) {
            if (!endedWin) endedWin = win;
            gameEnded = true;
        });
        std::optional<double> endedRealTime;
        engine.OnEndOfFrame += Platform::Listener<>(&result, "Phases", [&] {
            const GameState state = playable->State();
            if (result.states.empty() || result.states.back().state != state) {
                result.states.push_back({state, script.LevelTime()});
                if (options.onPhase) options.onPhase(result.states.back());
                if (state == GameState::Ended && !endedRealTime) {
                    endedRealTime = engine.Clock().realTime;
                    result.outcomeTime = script.LevelTime();
                }
            }
        });

        const auto finished = [&]() -> std::optional<EndReason> {
            if (gameEnded) return EndReason::GameEnd;
            if (endedRealTime &&
                engine.Clock().realTime + 1e-9 >= *endedRealTime + kTail + kTailGrace)
                return EndReason::Tail;
            if (Platform::QuitSignal::Requested()) return EndReason::Quit;
            if (script.Started() && script.LevelTime() + 1e-9 >= options.maxSeconds)
                return EndReason::TimeLimit;
            return std::nullopt;
        };
        while (true) {
            if (const auto reason = finished()) {
                result.endedBy = *reason;
                break;
            }
            if (!options.onFrame) {
                driver.StepFrames(1);
                continue;
            }
            FrameTiming timing;
            timing.before = playable->State();
            const auto start = std::chrono::steady_clock::now();
            driver.StepFrames(1);
            timing.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            timing.after = playable->State();
            options.onFrame(timing);
        }

        result.frames = engine.Clock().frameCount;
        result.duration = script.LevelTime();
        if (endedWin)
            result.outcome = *endedWin ? "win" : "lost";
        else if (endedRealTime)
            result.outcome = EndedResult(*reports).value_or("none");
        if (result.outcome == "win") result.stars = record->TempStar();
        if (const auto* timer = playable->PlayerTimer())
            result.remainingTime = timer->Remaining;
        else if (result.outcome == "win")
            result.remainingTime =
                record->Time();  // a level without a countdown wins with all of it
        if (auto* player = FindByName(*root, "Player")) {
            result.player = player->transform().Position();
            // The ragdoll character's own object stays put; its hip walks.
            if (auto* figure = player->GetComponent<Views::Player>())
                if (Platform::Transform* hip = figure->Hip()) result.player = hip->Position();
        }
        result.turns = turns.Turns();

        playable->OnGameEndEvent.RemoveOwner(&result);
        engine.OnEndOfFrame.RemoveOwner(&result);
        if (ui) ui->CleanUp();
        level->CleanUp();
    }
    result.analytics = *reports;
    // What the file says, not what memory holds: a value the level set but
    // never saved is not part of the save.
    try {
        const Vantoril::DataStorage::DataStorage saved(Vantoril::DataStorage::GameData::kFileName);
        result.stored = StoredValues(saved.Data());
    } catch (const std::exception& e) {
        throw SessionError(std::string("reading the save file back: ") + e.what());
    }
    return result;
}

}  // namespace Lurkwood::Session
