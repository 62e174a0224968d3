// The level flow of an ordinary level, played from scripted input over the
// shipped assets: the first move starts the countdown, Done or time-up ends
// the player phase, and with every pursuer's turn over the level is won with
// stars from the time that was left. Then frame by frame in a scene of its
// own: the forced outcomes, a loss by touch, what the level hands its props,
// and its clean-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "TutorialSceneFixture.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/Enemy.hpp"
#include "game/views/MainLevel.hpp"
#include "game/views/Player2.hpp"
#include "game/views/ShippedLevelFixture.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/Rope.hpp"

namespace {

using Lurkwood::Views::CameraController;
using Lurkwood::Views::CanBeGrabbedObject;
using Lurkwood::Views::GameState;

class MainLevelTest : public GameViewsTests::ShippedLevelTest {
protected:
    Lurkwood::Session::RunResult Play(const std::string& events, double maxSeconds = 60) {
        return ShippedLevelTest::Play("levels/Test_Walkabout", events, maxSeconds);
    }
};

TEST_F(MainLevelTest, DoneEndsThePlayerPhaseAndTheWinKeepsTheTimeLeft) {
    const auto r = Play(R"([{"t": 0.5, "joystick": [0, 1]}, {"t": 1.5, "joystick": [0, 0]},
                            {"t": 3.0, "press": "done"}])");
    EXPECT_EQ(r.outcome, "win");
    EXPECT_NEAR(TimeOf(r, GameState::PlayerPhase), 0.5, 1e-5);
    EXPECT_NEAR(TimeOf(r, GameState::EnemyPhase), 3.0, 1e-5);
    ASSERT_TRUE(r.remainingTime.has_value());
    EXPECT_NEAR(*r.remainingTime, 30.0 - 2.5, 0.02);  // the countdown began at the first move
    EXPECT_EQ(r.stars, 3);
    EXPECT_EQ(r.stored["star_-1"]["value"], 3);
    ASSERT_TRUE(r.player.has_value());
    EXPECT_GT(r.player->z, -6.0f + 4.0f);  // walked forward for a second at 5 m/s
    // The controls report the start when the first move starts the phase.
    const auto start = std::find_if(r.analytics.begin(), r.analytics.end(), [](const auto& report) {
        return report.moment == "OnLevelStart";
    });
    ASSERT_NE(start, r.analytics.end());
    EXPECT_NEAR(start->t, 0.5, 1e-5);
}

TEST_F(MainLevelTest, WithoutAMoveTheLevelWaitsAndDoneChangesNothing) {
    const auto r = Play(R"([{"t": 1.0, "press": "done"}])", 10);
    EXPECT_EQ(r.outcome, "none");
    ASSERT_EQ(r.states.size(), 1u);
    EXPECT_EQ(r.states[0].state, GameState::Loading);
    EXPECT_FALSE(r.stored.contains("star_-1"));
}

TEST_F(MainLevelTest, CountdownRunningOutWinsWithNoStarsLeft) {
    const auto r = Play(R"([{"t": 0.0, "joystick": [0.3, 0]}, {"t": 0.2, "joystick": [0, 0]}])");
    EXPECT_EQ(r.outcome, "win");
    EXPECT_NEAR(TimeOf(r, GameState::EnemyPhase), 30.0, 0.05);
    EXPECT_LE(*r.remainingTime, 0.0f);
    EXPECT_EQ(r.stars, 0);
    EXPECT_EQ(r.stored["star_-1"]["value"], 0);  // won once, with nothing to show for it
}

// A shipped template with an ordinary level record (30 s, thresholds
// 15/10/5), registered as the current level as the start-up registers it.
// The tutorial scene's set-up (sound, storage, catalogue, analytics recorder)
// serves an ordinary level just as well.
class MainLevelSceneTest : public GameViewsTests::TutorialSceneTest {
protected:
    void TearDown() override {
        if (mainLevel) {
            mainLevel->CleanUp();
            Vantoril::GameCore::ServiceLocator::Unregister<Lurkwood::Views::ILevel>();
        }
        TutorialSceneTest::TearDown();
    }

    Lurkwood::Views::MainLevel* LoadLevel(const std::string& name,
                                          const std::function<void()>& edit = {}) {
        Platform::TemplateLibrary library(LURKWOOD_ASSET_DIR);
        root = Platform::Instantiate(*library.Load("levels/" + name));
        mainLevel = root->GetComponent<Lurkwood::Views::MainLevel>();
        if (edit) edit();
        mainLevel->SetLevelData(&LevelRecord());
        mainLevel->Initialize();
        Vantoril::GameCore::ServiceLocator::Register<Lurkwood::Views::ILevel>(mainLevel);
        mainLevel->OnGameEndEvent += {this, "end", [this](bool win) { ended.push_back(win); }};
        return mainLevel;
    }
    Vantoril::LevelSystem::LevelData& LevelRecord() {
        return *catalogue->ChapterData().at(0)->LevelData().at(0);
    }

    // Test_Open with an effect object for every reaction: the player's lose
    // effect, each pursuer's celebration and sulk.
    Lurkwood::Views::MainLevel* LoadOpenLevel() {
        return LoadLevel("Test_Open", [this] {
            auto* player = root->GetComponentInChildren<Lurkwood::Views::Player2>();
            player->sadEmos = {Effect(player->gameObject())};
            for (auto* enemy : root->GetComponentsInChildren<Lurkwood::Views::Enemy>()) {
                enemy->happyEmos = {Effect(enemy->gameObject())};
                enemy->sadEmos = {Effect(enemy->gameObject())};
            }
        });
    }
    Platform::GameObject* Effect(Platform::GameObject& parent) {
        Platform::GameObject* effect = Create("Effect", &parent);
        effect->SetActive(false);
        return effect;
    }
    static bool Shown(const std::vector<Platform::GameObject*>& effects) {
        return !effects.empty() && effects.front()->ActiveSelf();
    }

    Lurkwood::Views::MainLevel* mainLevel = nullptr;
};

TEST_F(MainLevelSceneTest, ForcedWinInThePlayerPhaseLeavesTheCountdownToRunOutIdle) {
    auto* level = LoadOpenLevel();
    Walk({0, 1}, 0.2f);
    ASSERT_EQ(level->State(), GameState::PlayerPhase);
    level->ForceWin(2);
    EXPECT_EQ(level->State(), GameState::Ended);
    EXPECT_EQ(LevelRecord().TempStar(), 2);
    for (auto* enemy : level->Enemies()) EXPECT_TRUE(Shown(enemy->sadEmos));

    // The countdown goes on to its end, which no longer starts the hunt.
    const float left = level->PlayerTimer()->Remaining;
    Seconds(1);
    EXPECT_LT(level->PlayerTimer()->Remaining, left - 0.9f);
    Seconds(30);
    EXPECT_LE(level->PlayerTimer()->Remaining, 0.0f);
    EXPECT_EQ(level->State(), GameState::Ended);
    EXPECT_FALSE(level->GetPlayer()->IsTimeUp());
    for (auto* enemy : level->Enemies()) {
        EXPECT_FALSE(enemy->PhaseStarted());
        EXPECT_FALSE(enemy->Agent()->Enabled());
    }
    EXPECT_EQ(ended, std::vector<bool>{true});
    EXPECT_EQ(Reported("OnLevelEnded"), 1);
}

// Lost by a touch, every pursuer celebrates; lost by force, none does. Both
// are announced once, two seconds of real time later, whatever the time scale.
TEST_F(MainLevelSceneTest, LossByTouchOrByForce) {
    struct Case {
        const char* name;
        bool byTouch;
    };
    for (const Case& c : {Case{"touch", true}, Case{"forced", false}}) {
        SCOPED_TRACE(c.name);
        auto* level = LoadOpenLevel();
        Walk({0, 1}, 0.2f);
        if (c.byTouch) {
            level->ForceTimeUp();
            for (int frame = 0; frame < 500 && level->State() != GameState::Ended; ++frame)
                Seconds(kTutStep);
        } else {
            level->ForceLose();
        }
        ASSERT_EQ(level->State(), GameState::Ended);
        EXPECT_TRUE(Shown(level->GetPlayer()->sadEmos));
        for (auto* enemy : level->Enemies()) {
            EXPECT_EQ(Shown(enemy->happyEmos), c.byTouch) << enemy->gameObject().Name();
            EXPECT_FALSE(Shown(enemy->sadEmos)) << enemy->gameObject().Name();
        }
        // A second outcome changes nothing.
        level->OnGameEnd(true);
        EXPECT_EQ(level->State(), GameState::Ended);
        EXPECT_EQ(LevelRecord().TempStar(), 0);
        EXPECT_FALSE(LevelRecord().WonOnce());
        EXPECT_EQ(Reported("OnLevelEnded"), 1);

        Platform::Time::SetTimeScale(0);
        Seconds(1.9f);
        EXPECT_TRUE(ended.empty());
        Seconds(0.2f);
        EXPECT_EQ(ended, std::vector<bool>{false});
        Platform::Time::SetTimeScale(1);
        // The camera stays on whoever it followed: the toucher, or the player.
        CameraController* rig = level->GetCameraController();
        EXPECT_EQ(rig->Target(), c.byTouch ? &level->Enemies().front()->transform()
                                           : &level->GetPlayer()->transform());
        EXPECT_EQ(rig->Offset(), Platform::Vector3(0, 0, 0));
        EXPECT_EQ(rig->TargetZoom(), CameraController::kZoomFieldOfView);

        mainLevel->CleanUp();
        mainLevel = nullptr;
        Vantoril::GameCore::ServiceLocator::Unregister<Lurkwood::Views::ILevel>();
        engine->DestroyImmediate(root);
        ended.clear();
        reports->clear();
    }
}

TEST_F(MainLevelSceneTest, EveryPropGetsTheRopesThatTieItInLevelOrder) {
    Platform::Rope* second = nullptr;
    CanBeGrabbedObject* tiedOnce = nullptr;
    CanBeGrabbedObject* loose = nullptr;
    auto* level = LoadLevel("Test_RopeLadder", [&] {
        auto crate = [this](const char* name, float x) {
            Platform::GameObject* o = Create(name, root);
            o->transform().SetPosition({x, 0.5f, 8});
            o->AddComponent<Platform::BoxCollider>();
            o->AddComponent<Platform::Rigidbody>();
            return o->AddComponent<CanBeGrabbedObject>();
        };
        tiedOnce = crate("Tied crate", -5);
        loose = crate("Loose crate", 5);
        // Between the anchor crate and the new one, after the tow rope.
        second = Create("Second rope", root)->AddComponent<Platform::Rope>();
        second->attachments = {{Find<Platform::Rigidbody>("Anchor crate"), {0, 0, 0}},
                               {tiedOnce->GetComponent<Platform::Rigidbody>(), {0, 0, 0}}};
    });
    auto* tow = Find<Platform::Rope>("Tow rope");
    ASSERT_NE(tow, nullptr);
    using Ropes = std::vector<Platform::Rope*>;
    EXPECT_EQ(Find<CanBeGrabbedObject>("Anchor crate")->Ropes(), (Ropes{tow, second}));
    EXPECT_EQ(Find<CanBeGrabbedObject>("Ladder 1")->Ropes(), Ropes{tow});
    EXPECT_EQ(tiedOnce->Ropes(), Ropes{second});
    EXPECT_TRUE(loose->Ropes().empty());
    EXPECT_EQ(level->Ropes().size(), 2u);
}

TEST_F(MainLevelSceneTest, CleanUpStopsTheCountdownAndLeavesNoSubscriptionOrService) {
    using Vantoril::GameCore::ServiceLocator;
    auto* level = LoadOpenLevel();
    EXPECT_TRUE(ServiceLocator::IsRegistered<Lurkwood::Views::Player2>());
    EXPECT_TRUE(ServiceLocator::IsRegistered<CameraController>());
    Walk({0, 1}, 0.2f);
    ASSERT_EQ(level->State(), GameState::PlayerPhase);

    level->CleanUp();
    mainLevel = nullptr;
    ServiceLocator::Unregister<Lurkwood::Views::ILevel>();
    EXPECT_FALSE(ServiceLocator::IsRegistered<Lurkwood::Views::Player2>());
    EXPECT_FALSE(ServiceLocator::IsRegistered<CameraController>());
    EXPECT_EQ(level->GetPlayer()->OnPlayerMove.Count(), 0u);
    const float left = level->PlayerTimer()->Remaining;
    Seconds(31);
    EXPECT_EQ(level->PlayerTimer()->Remaining, left);
    EXPECT_EQ(level->State(), GameState::PlayerPhase);
}

}  // namespace
