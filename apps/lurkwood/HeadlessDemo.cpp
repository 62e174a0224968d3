#include "HeadlessDemo.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Delay.hpp"
#include "framework/core/Runner.hpp"
#include "framework/core/Timer.hpp"
#include "framework/core/TransformExtensions.hpp"
#include "framework/debug/Vantlog.hpp"
#include "framework/fsm/StateMachine.hpp"
#include "framework/types/ShortDouble.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/tween/Tweens.hpp"

namespace Lurkwood {

namespace {

using Platform::Vector3;
using Vantoril::DebugUtils::Vantlog;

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

// Plays a miniature level: walk, block, wait for the pursuer.
class DemoDirector : public Platform::Component {
public:
    std::vector<std::string> journal;
    bool finished = false;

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

        countdown = std::make_unique<Vantoril::GameCore::Timer>(3.0f, [this] { timeUp = true; });
        countdown->OnChanged += Platform::Listener<Vantoril::GameCore::Timer&>(
            this, "tick", [this](Vantoril::GameCore::Timer& t) {
                const int whole = static_cast<int>(t.Remaining + 0.999f);
                if (whole != lastWhole && whole >= 0) Vantlog::Log("Countdown", whole);
                lastWhole = whole;
            });
        StartRoutine(WalkWaypoints());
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

    Platform::Routine WalkWaypoints() {
        co_await Platform::WaitSeconds{0.5f};
        walking = true;
        countdown->Count();  // the first move starts the clock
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
        Vantlog::Log("Player waits at", player->transform().Position());
        co_await Platform::WaitUntil{[this] { return timeUp; }};
        auto turn = Vantoril::Utils::TransformExtensions::RotateToFaceXZ(
            pursuer->transform(), player->transform().Position(), 0.4f);
        co_await turn->WaitForCompletion();
        Vantlog::Log("Pursuer faces", pursuer->transform().Forward());
        auto approach = Platform::Tweens::Move(pursuer->transform(), {0, 0, 3}, 1.0f);
        approach->SetEase(Platform::Ease::InOutQuad);
        co_await approach->WaitForCompletion();
        Vantlog::Log("Pursuer is blocked by the crate");
        pursuerDone = true;
        Vantoril::Utils::Delay(*this, 1.0f, true, [this] { finished = true; });
    }

    Vantoril::FiniteStateMachine::StateMachine<Phase> machine;
    Phase loading{"Loading", journal}, playerPhase{"PlayerPhase", journal},
        pursuerPhase{"EnemyPhase", journal}, ended{"Ended", journal};
    std::unique_ptr<Vantoril::GameCore::Timer> countdown;
    Platform::GameObject* player = nullptr;
    Platform::GameObject* crate = nullptr;
    Platform::GameObject* pursuer = nullptr;
    bool walking = false, timeUp = false, pursuerDone = false;
    int lastWhole = -1;
};

}  // namespace

int RunHeadlessDemo(const DemoOptions& options) {
    if (options.quiet) Platform::Log::SetConsoleEnabled(false);
    Platform::Engine engine;
    Platform::HeadlessDriver driver(engine);
    auto* director = engine.CreateGameObject("Demo level")->AddComponent<DemoDirector>();
    const bool completed =
        driver.RunUntil([director] { return director->finished; }, options.seconds);

    const Vantoril::DataType::ShortDouble frames(static_cast<double>(engine.Clock().frameCount));
    std::printf("Headless demo %s after %.2f s of game time (%s frames at 60 fps)\n",
                completed ? "finished" : "stopped", engine.Clock().gameTime,
                frames.ToString().c_str());
    for (const auto& line : director->journal) std::printf("  %s\n", line.c_str());
    return completed ? 0 : 1;
}

}  // namespace Lurkwood
