#pragma once
// A level's worth of physics for the player tests: a floor, a HUD joystick
// steered by script, a camera rig registered as the level registers it, and
// a character built as the player template builds it (capsule body, turning
// joint, grab sensor child). Frames are fixed steps, so seconds are exact.
#include <string>
#include <vector>

#include "framework/core/ServiceLocator.hpp"
#include "game/ui/InputJoystick.hpp"
#include "game/ui/OnScreenJoystick.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/Player2.hpp"
#include "game/views/PlayerTrigger.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/ConfigurableJoint.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "support/FrameworkFixture.hpp"

namespace GameViewsTests {

using namespace Platform;
using Lurkwood::Views::CameraController;
using Lurkwood::Views::CanBeGrabbedObject;
using Lurkwood::Views::Player2;

inline constexpr float kStep = 0.02f;

class PlayerSceneTest : public Testing::FrameworkTest {
protected:
    void SetUp() override {
        Screen::Reset();
        FrameworkTest::SetUp();
        Input::Reset();
        engine->Clock().fixedDeltaTime = kStep;
    }
    void TearDown() override {
        Input::Reset();
        FrameworkTest::TearDown();
        Screen::Reset();
    }

    void Seconds(float seconds) { StepFrames(static_cast<int>(seconds / kStep + 0.5f), kStep); }
    void Stick(const Vector2& tilt) { Input::SetScriptedJoystick(tilt); }
    void Release() { Input::ClearScriptedJoystick(); }

    // A 60 x 60 static slab whose top is at y = 0.
    GameObject* Floor() {
        GameObject* floor = Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {60, 1, 60};
        return floor;
    }

    // The camera rig, its main camera turned `yaw` degrees about the vertical
    // and tilted down; the first-person camera off.
    CameraController* CameraRig(float yaw) {
        GameObject* rig = Create("CameraRig");
        auto* controller = rig->AddComponent<CameraController>();
        GameObject* main = Create("Main", rig);
        main->transform().SetEulerAngles({50, yaw, 0});
        GameObject* fps = Create("Fps", rig);
        controller->SetCameras(main->AddComponent<Camera>(), fps->AddComponent<Camera>());
        controller->FpsCam()->SetEnabled(false);
        Vantoril::GameCore::ServiceLocator::Register<CameraController>(controller);
        return controller;
    }

    Lurkwood::UI::InputJoystick* Hud() {
        GameObject* hud = Create("Hud");
        auto* joystick = hud->AddComponent<Lurkwood::UI::InputJoystick>();
        Create("Stick", hud)->AddComponent<Lurkwood::UI::OnScreenJoystick>();
        return joystick;
    }

    // The character with its feet at `position`, initialised.
    Player2* Player(const Vector3& position = {0, 0, 0}, float yaw = 0) {
        GameObject* o = Create("Player");
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles({0, yaw, 0});
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->center = {0, 1, 0};
        capsule->friction = 0;
        capsule->frictionCombine = PhysicsCombine::Minimum;
        auto* body = o->AddComponent<Rigidbody>();
        body->SetConstraints(RigidbodyConstraints::FreezeRotationX |
                             RigidbodyConstraints::FreezeRotationZ);
        auto* turn = o->AddComponent<ConfigurableJoint>();
        turn->xMotion = turn->yMotion = turn->zMotion = JointMotion::Free;
        turn->angularXDrive = turn->angularYZDrive = {200, 20};
        GameObject* sensor = Create("Sensor", o);
        sensor->transform().SetLocalPosition({0, 0.5f, 0});
        auto* box = sensor->AddComponent<BoxCollider>();
        box->size = {2.5f, 1, 2.5f};
        box->isTrigger = true;
        sensor->AddComponent<Lurkwood::Views::PlayerTrigger>();
        Create("Model", o)->AddComponent<Platform::Animator>();
        auto* player = o->AddComponent<Player2>();
        player->moveSpeed = 5;
        player->Initialize();
        return player;
    }

    // A 1-unit crate resting on the floor at (x, z), initialised.
    CanBeGrabbedObject* Crate(const char* name, float x, float z) {
        GameObject* o = Create(name);
        o->transform().SetPosition({x, 0.5f, z});
        o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>();
        auto* prop = o->AddComponent<CanBeGrabbedObject>();
        prop->Initialize();
        return prop;
    }

    // Everything a level has before the player moves: floor, HUD, rig.
    Player2* Level(float cameraYaw = 0, const Vector3& at = {0, 0, 0}, float yaw = 0) {
        Floor();
        Hud();
        CameraRig(cameraYaw);
        Player2* player = Player(at, yaw);
        StepFrames(1, kStep);
        return player;
    }

    std::vector<std::string> Logged() const { return log.Texts(LogLevel::Info); }
};

inline Vector3 Flat(const Vector3& v) {
    return {v.x, 0, v.z};
}

}  // namespace GameViewsTests
