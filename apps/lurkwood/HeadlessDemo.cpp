#include "HeadlessDemo.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/ads/Ads.hpp"
#include "framework/analytics/Analytics.hpp"
#include "framework/core/Delay.hpp"
#include "framework/core/MainThreadRunner.hpp"
#include "framework/core/Runner.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/core/Timer.hpp"
#include "framework/core/TransformExtensions.hpp"
#include "framework/data/GameData.hpp"
#include "framework/debug/Vantlog.hpp"
#include "framework/fsm/StateMachine.hpp"
#include "framework/levels/CatalogueLoader.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/remote_settings/RemoteConfig.hpp"
#include "framework/skins/SkinDataManager.hpp"
#include "framework/skins/SkinListLoader.hpp"
#include "framework/types/ShortDouble.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/sdk/BuildSettings.hpp"
#include "platform/tween/Tweens.hpp"

namespace Lurkwood {

namespace {

using Platform::Vector3;
using Vantoril::DebugUtils::Vantlog;
using Vantoril::GameCore::ServiceLocator;
using Vantoril::GameCore::Timer;
using Vantoril::LevelSystem::LevelData;
using Vantoril::LevelSystem::LevelManager;

class Phase : public Vantoril::FiniteStateMachine::State {
public:
    explicit Phase(std::string name, std::vector<std::string>& journal)
        : name(std::move(name)), journal(journal) {}
    const std::string name;

protected:
    void OnStateEnter(State*) override {
        journal.push_back(fmt::format("{:.2f}s {}", Platform::Time::GameTime(), name));
        Vantlog::LogFormat("Phase: {0} at {1} s", name,
                           fmt::format("{:.2f}", Platform::Time::GameTime()));
    }

private:
    std::vector<std::string>& journal;
};

// Plays a miniature level: walk, block, tap Done, wait for the pursuer.
class DemoDirector : public Platform::Component {
public:
    std::vector<std::string> journal;
    LevelData* level = nullptr;
    bool finished = false;
    bool won = false;
    float remaining = 0;

    void Start() override {
        player = Spawn("Player", {0, 0, -4});
        crate = Spawn("Crate", {3, 0, 0});
        pursuer = Spawn("Pursuer", {0, 0, 6});

        machine.InitStates({&loading, &playerPhase, &pursuerPhase, &ended});
        machine.InitTransitions({
            {&machine, &loading, &playerPhase, [this] { return walking; }},
            {&machine, &playerPhase, &pursuerPhase, [this] { return timeUp; }},
            {&machine, &pursuerPhase, &ended, [this] { return pursuerDone; }},
        });
        machine.ChangeState(&loading);

        countdown = std::make_unique<Timer>(level->Time(), [this] { timeUp = true; });
        countdown->OnChanged += Platform::Listener<Timer&>(this, "tick", [this](Timer& t) {
            const int whole = static_cast<int>(t.Remaining + 0.999f);
            if (whole != lastWhole && whole >= 0 && whole % 5 == 0)
                Vantlog::Log("Countdown", whole);
            lastWhole = whole;
        });
        StartRoutine(Play());
    }

    void Update() override { machine.Tick(); }
    void OnDestroy() override {
        if (countdown) countdown->Stop();
    }

private:
    Platform::GameObject* Spawn(const char* name, Vector3 position) {
        auto* object = Platform::Engine::Get().CreateGameObject(name, &gameObject());
        object->transform().SetPosition(position);
        return object;
    }

    Platform::Routine Play() {
        co_await Platform::WaitSeconds{0.5f};
        walking = true;
        startTime = Platform::Time::GameTime();
        countdown->Count();  // the first move starts the clock
        level->OnLevelStart();
        // The player pushes the crate into the gap while walking.
        Platform::Tweens::Move(crate->transform(), {0.5f, 0, 2}, 0.6f)
            ->SetEase(Platform::Ease::OutBack)
            .OnComplete([] { Vantlog::Log("Crate in place"); });
        const Vector3 waypoints[] = {{0, 0, -2}, {-1.5f, 0, -1}, {-1.5f, 0, 0.5f}};
        for (const Vector3& target : waypoints) {
            while (Platform::Distance(player->transform().Position(), target) > 1e-3f) {
                player->transform().SetPosition(Platform::MoveTowards(
                    player->transform().Position(), target, 2.5f * Platform::Time::DeltaTime()));
                co_await Platform::NextFrame{};
            }
        }
        // Done: the player phase ends with the time that is left.
        countdown->Stop();
        timeUp = true;
        Vantlog::Log("Done with seconds left", fmt::format("{:.2f}", countdown->Remaining));
        auto turn = Vantoril::Utils::TransformExtensions::RotateToFaceXZ(
            pursuer->transform(), player->transform().Position(), 0.4f);
        co_await turn->WaitForCompletion();
        auto approach = Platform::Tweens::Move(pursuer->transform(), {0, 0, 3}, 1.0f);
        approach->SetEase(Platform::Ease::InOutQuad);
        co_await approach->WaitForCompletion();
        Vantlog::Log("Pursuer is blocked by the crate");
        pursuerDone = true;
        won = true;
        remaining = countdown->Remaining;
        level->OnLevelEnded(true, static_cast<float>(Platform::Time::GameTime() - startTime),
                            remaining);
        level->OnLevelWin(remaining);
        Vantoril::Utils::Delay(*this, 2.0f, true, [this] { finished = true; });
    }

    Vantoril::FiniteStateMachine::StateMachine<Phase> machine;
    Phase loading{"Loading", journal}, playerPhase{"PlayerPhase", journal},
        pursuerPhase{"EnemyPhase", journal}, ended{"Ended", journal};
    std::unique_ptr<Timer> countdown;
    Platform::GameObject* player = nullptr;
    Platform::GameObject* crate = nullptr;
    Platform::GameObject* pursuer = nullptr;
    bool walking = false, timeUp = false, pursuerDone = false;
    double startTime = 0;
    int lastWhole = -1;
};

std::size_t CountLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

// Analytics, then remote settings, then advertising, each on the completion of
// the one before, as the game launches.
void StartLaunchChain(bool& servicesReady) {
    Vantoril::AnalyticsSystem::Analytics::Initialize([&servicesReady] {
        Vantlog::Log("Analytics ready");
        Vantoril::RemoteConfig::RemoteConfig::Fetch([&servicesReady] {
            Vantoril::AdsSystem::Ads::Initialize([&servicesReady] {
                Vantlog::Log("Advertising ready");
                servicesReady = true;
            });
        });
    });
}

}  // namespace

int RunHeadlessDemo(const DemoOptions& options) {
    if (options.quiet) Platform::Log::SetConsoleEnabled(false);
    std::filesystem::path dataDir;
    std::unique_ptr<LevelManager> catalogue;
    std::unique_ptr<Vantoril::SkinSystem::SkinDataManager> skins;
    try {
        if (!options.dataDir.empty()) Platform::DataDirectory::SetOverride(options.dataDir);
        dataDir = Platform::DataDirectory::Path();
        const Vantoril::Records::RecordFiles records(LURKWOOD_ASSET_DIR);
        catalogue = Vantoril::LevelSystem::CatalogueLoader::Load(records);
        skins = Vantoril::SkinSystem::SkinListLoader::Load(records);
        Platform::BuildSettings::Install(Platform::BuildSettings::LoadFile(
            std::filesystem::path(LURKWOOD_ASSET_DIR) / Platform::BuildSettings::kFileName));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lurkwood: %s\n", e.what());
        return 2;
    }

    int exitCode = 0;
    {
        Platform::Engine engine;
        Platform::HeadlessDriver driver(engine);
        // The stand-in services answer in wall-clock time, like the real ones.
        driver.SetPacedToWallClock(!options.fast);
        catalogue->Initialize();
        skins->Initialize();
        ServiceLocator::Register<LevelManager>(catalogue.get());
        ServiceLocator::Register<Vantoril::SkinSystem::SkinDataManager>(skins.get());
        Vantoril::GameCore::MainThreadRunner::Instance();  // before any service thread reports
        bool servicesReady = false;
        StartLaunchChain(servicesReady);

        auto* director = engine.CreateGameObject("Demo level")->AddComponent<DemoDirector>();
        director->level = catalogue->CurrentLevel();
        const bool completed = driver.RunUntil(
            [&] { return director->finished && (servicesReady || options.fast); }, options.seconds);

        const Vantoril::DataType::ShortDouble frames(
            static_cast<double>(engine.Clock().frameCount));
        std::printf("Headless demo %s after %.2f s of game time (%s frames at 60 fps)\n",
                    completed ? "finished" : "stopped", engine.Clock().gameTime,
                    frames.ToString().c_str());
        for (const auto& line : director->journal) std::printf("  %s\n", line.c_str());
        if (director->won)
            std::printf("Level %s won with %.2f s left: %d star(s), %d in total\n",
                        director->level->Id().c_str(), director->remaining, director->level->Star(),
                        Vantoril::DataStorage::GameData::Star());
        std::printf("Services %s\n", servicesReady
                                         ? "ready: analytics, remote settings, advertising"
                                         : "not ready yet");
        std::printf("Data directory: %s\n", dataDir.c_str());
        for (const char* journal : {"app_events.jsonl", "attribution.jsonl", "social.jsonl"})
            std::printf("  analytics/%s: %zu lines\n", journal,
                        CountLines(dataDir / "analytics" / journal));
        exitCode = completed ? 0 : 1;

        // The service threads hold on to the main-thread queue: stop them first.
        Vantoril::AdsSystem::Ads::Reset();
        Vantoril::AnalyticsSystem::Analytics::Reset();
        Vantoril::RemoteConfig::RemoteConfig::Reset();
        ServiceLocator::Clear();
    }
    return exitCode;
}

}  // namespace Lurkwood
