#pragma once
// A small playable level for driving the level run end to end before the
// real level flow exists: the first non-zero joystick starts the countdown,
// "done" (or the countdown running out) starts the pursuer phase, which ends
// after `pursuerSeconds` as a win or, with "win": false, a loss, and the end
// event follows two seconds of real time later. While the player phase runs,
// the "Player" child walks by the joystick at `speed`.
//
// Until the result popups exist, two switches let "done" stand in for their
// buttons: `retriesOnDone` presses in the player phase reload the game scene
// with the same level (a retry), and with `nextOnDoneAfterEnd` a press after
// the outcome makes the record's next level current and reloads (next).
#include <memory>
#include <string>

#include "framework/core/Delay.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/core/Timer.hpp"
#include "framework/levels/LevelManager.hpp"
#include "game/views/GameStartUp.hpp"
#include "game/views/ILevel.hpp"
#include "game/views/Level.hpp"
#include "platform/input/Input.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/templates/ComponentRegistry.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"

namespace GameSessionTests {

class ScriptedTestLevel final : public Lurkwood::Views::Level, public Lurkwood::Views::ILevel {
public:
    using GameState = Lurkwood::Views::GameState;

    static inline int cleanUps = 0;
    static inline int retriesOnDone = 0;
    static inline bool nextOnDoneAfterEnd = false;

    static void Register() {
        Platform::ComponentRegistry::Register<ScriptedTestLevel>("ScriptedTestLevel");
    }

    void Read(Platform::FieldReader& fields) {
        fields.Field("win", win);
        fields.Field("speed", speed);
        fields.Field("pursuerSeconds", pursuerSeconds);
        fields.Field("pursuer", pursuer);
    }

    void Initialize() override {
        state = GameState::Loading;
        player = gameObject().Find("Player");
        timer =
            std::make_unique<Vantoril::GameCore::Timer>(levelData->Time(), [this] { TimeUp(); });
    }
    void CleanUp() override {
        ++cleanUps;
        if (timer) timer->Stop();
    }

    Vantoril::LevelSystem::LevelData* GetLevelData() const override { return levelData; }
    void SetLevelData(Vantoril::LevelSystem::LevelData* data) override { levelData = data; }
    Vantoril::GameCore::Timer* PlayerTimer() const override { return timer.get(); }
    float StartTime() const override { return static_cast<float>(startTime); }
    GameState State() const override { return state; }

    void ForceTimeUp() override {
        if (state != GameState::PlayerPhase) return;
        timer->Stop();
        TimeUp();
    }
    void OnGameEnd(bool won) override {
        if (state != GameState::EnemyPhase) return;
        state = GameState::Ended;
        SetOutcome(won);
        levelData->OnLevelEnded(won, LevelTime(), timer->Remaining);
        if (won)
            levelData->OnLevelWin(timer->Remaining);
        else
            levelData->OnLevelLost();
        Vantoril::Utils::Delay(*this, 2.0f, true, [this, won] { OnGameEndEvent.Raise(won); });
    }
    void ForceWin(int) override {}
    void ForceLose() override {}

    void Update() override {
        const Platform::Vector2 stick = Platform::Input::Joystick();
        if (state == GameState::Loading && (stick.x != 0 || stick.y != 0)) {
            state = GameState::PlayerPhase;
            timer->Count();
            startTime = Platform::Time::GameTime();
            levelData->OnLevelStart();
            OnGameStartEvent.Raise();
        }
        if (Platform::Input::WasPressed("done") && TakeReloadPress()) {
            // The scene's start-up has cleaned this level up: nothing more of it runs.
            ServiceLocator::Get<Lurkwood::Views::GameStartUp>()->Reload();
            return;
        }
        if (state == GameState::PlayerPhase) {
            if (player)
                player->transform().Translate(Platform::Vector3(stick.x, 0, stick.y) * speed *
                                              Platform::Time::DeltaTime());
            if (Platform::Input::WasPressed("done")) ForceTimeUp();
        }
        if (state == GameState::EnemyPhase &&
            Platform::Time::GameTime() - pursuerStart + 1e-6 >= pursuerSeconds)
            OnGameEnd(win);
    }

private:
    using ServiceLocator = Vantoril::GameCore::ServiceLocator;

    bool TakeReloadPress() {
        if (state == GameState::PlayerPhase && retriesOnDone > 0) {
            --retriesOnDone;
            return true;
        }
        if (state != GameState::Ended || !nextOnDoneAfterEnd || !levelData->Next()) return false;
        ServiceLocator::Get<Vantoril::LevelSystem::LevelManager>()->SetCurrentLevel(
            levelData->Next());
        return true;
    }

    void TimeUp() {
        if (state != GameState::PlayerPhase) return;
        state = GameState::EnemyPhase;
        pursuerStart = Platform::Time::GameTime();
        if (!pursuer.empty())
            OnTurn.Raise(Lurkwood::Views::PursuerTurn{pursuer, Lurkwood::Views::TurnRoute::Ladder,
                                                      "Ladder 1", "Spot 2"});
    }
    float LevelTime() const { return static_cast<float>(Platform::Time::GameTime() - startTime); }

    bool win = true;
    float speed = 2;
    float pursuerSeconds = 1;
    std::string pursuer;
    GameState state = GameState::Loading;
    std::unique_ptr<Vantoril::GameCore::Timer> timer;
    Platform::GameObject* player = nullptr;
    double startTime = 0;
    double pursuerStart = 0;
};

}  // namespace GameSessionTests
