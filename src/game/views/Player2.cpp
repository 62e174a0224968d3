/*
 * Steers a rigid body from joystick input and runs the cycle of targeting, grabbing, dragging and
 * releasing a prop. Update samples the joystick once per frame into direction and stopped;
 * FixedUpdate then uses both, first for the grab logic and then for velocity and turning. The
 * sensor's events choose the target prop, and a fixed joint ties it to the body while it is held.
 * Initialize has to run first, since it finds the body, joint and sensor and records the starting
 * rotation that turning is measured from. TimeUp ends the physics side for good until Initialize
 * runs again.
 */
#include "game/views/Player2.hpp"

#include "framework/core/ServiceLocator.hpp"
#include "framework/core/SoundManager.hpp"
#include "framework/debug/Vantlog.hpp"
#include "framework/skins/SkinSelector.hpp"
#include "game/ui/InputJoystick.hpp"
#include "game/ui/UIController.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/Key.hpp"
#include "game/views/PlayerTrigger.hpp"
#include "game/views/Slider.hpp"
#include "game/views/ViewRandom.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/RingGauge.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/Tweens.hpp"

namespace Lurkwood::Views {

using Platform::Quaternion;
using Platform::Vector3;
using Vantoril::DebugUtils::Vantlog;
using Vantoril::GameCore::ServiceLocator;

Player2::~Player2() {
    Unsubscribe();
}

void Player2::Initialize() {
    soundManager = ServiceLocator::TryGet<Vantoril::GameCore::SoundManager>();
    rigid = GetComponent<Platform::Rigidbody>();
    joint = GetComponent<Platform::ConfigurableJoint>();
    skinSelector = GetComponentInChildren<Vantoril::SkinSystem::SkinSelector>(true);
    if (auto* skins = skinSelector.Get()) skins->Initialize();
    // Bound before the current skin applies, so its model's animator counts.
    animation.Bind(*this, skinSelector.Get());
    if (auto* skins = skinSelector.Get()) skins->ApplyCurrent();

    // Leaves the sensor of an earlier Initialize before trigger is looked up again, so the
    // handlers are never added twice.
    Unsubscribe();
    trigger = GetComponentInChildren<PlayerTrigger>(true);
    if (PlayerTrigger* sensor = trigger.Get()) {
        sensor->OnTriggerEnterEvent += {this, &Player2::OnSensorEnter};
        sensor->OnTriggerExitEvent += {this, &Player2::OnSensorExit};
    }

    stopped = true;
    justGrabbed = false;
    canGrab = true;
    timeUp = false;
    keys.clear();
    if (grabUI) grabUI->SetActive(false);
    originalRot = transform().Rotation();
}

void Player2::CleanUp() {
    if (auto* skins = skinSelector.Get()) skins->CleanUp();
    animation.Unbind();
    Unsubscribe();
}

void Player2::Unsubscribe() {
    if (PlayerTrigger* sensor = trigger.Get()) {
        sensor->OnTriggerEnterEvent -= {this, &Player2::OnSensorEnter};
        sensor->OnTriggerExitEvent -= {this, &Player2::OnSensorExit};
    }
}

void Player2::TimeUp() {
    Release();
    // FixedUpdate returns early once timeUp is set, so UpdateGrabUI would not hide the indicator
    // later.
    if (grabUI) grabUI->SetActive(false);
    timeUp = true;
    // Frozen means frozen: the last walking velocity would otherwise carry the
    // character on into the pursuers' turn.
    if (Platform::Rigidbody* body = rigid.Get(); body && !body->IsKinematic()) {
        // The vertical part stays, so a character caught in mid-air still falls.
        body->SetVelocity({0, body->Velocity().y, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
}

void Player2::OnWin(Platform::Transform* target) {
    if (Platform::Rigidbody* body = rigid.Get()) body->SetKinematic(true);
    if (target) {
        Vector3 toTarget = target->Position() - transform().Position();
        // Flattened so that the character turns about the vertical only and does not tilt toward a
        // higher or lower target. A target straight above or below leaves no direction to face,
        // hence the length test.
        toTarget.y = 0;
        if (glm::dot(toTarget, toTarget) > 1e-8f)
            Platform::Tweens::Rotate(transform(), Platform::LookRotation(toTarget),
                                     kWinTurnSeconds);
    }
    animation.Dance();
    ViewRandom::PlayOneOf(happyEmos);
}

void Player2::OnLost() {
    animation.Lose();
    ViewRandom::PlayOneOf(sadEmos);
}

void Player2::GetKey(Key* key) {
    if (key) keys.emplace_back(key);
}

Key* Player2::OldestKey() const {
    // A key destroyed some other way no longer counts.
    for (const auto& key : keys)
        if (key) return key.Get();
    return nullptr;
}

void Player2::SpendKey() {
    while (!keys.empty() && !keys.front()) keys.pop_front();
    if (keys.empty()) return;
    Key* oldest = keys.front().Get();
    // Taken off the queue before Use, so the key no longer counts while it is being used.
    keys.pop_front();
    oldest->Use();
}

int Player2::KeyCount() const {
    int count = 0;
    for (const auto& key : keys)
        if (key) ++count;
    return count;
}

Slider* Player2::GetSlider() const {
    return slider.Get();
}

void Player2::SetSlider(Slider* zone) {
    slider = zone;
}

void Player2::SetInput(UI::InputJoystick* joystick) {
    input = joystick;
}

// Looks the joystick up on demand and keeps it; the search runs again only when the reference is
// empty. A joystick given through SetInput therefore takes precedence over the lookups.
UI::InputJoystick* Player2::Input() {
    // The interface root's joystick; a lone joystick serves scenes without
    // one (tests, tools).
    if (!input)
        if (auto* ui = ServiceLocator::TryGet<UI::UIController>()) input = ui->GetInputJoystick();
    if (!input)
        if (auto* service = ServiceLocator::TryGet<UI::InputJoystick>()) input = service;
    if (!input) input = Platform::Engine::Get().FindObjectOfType<UI::InputJoystick>();
    return input.Get();
}

CameraController* Player2::CameraRig() {
    if (!cameraController) cameraController = ServiceLocator::TryGet<CameraController>();
    return cameraController.Get();
}

Platform::Transform* Player2::MainCameraTransform() {
    CameraController* rig = CameraRig();
    Platform::Camera* cam = rig ? rig->Cam() : nullptr;
    return cam ? &cam->transform() : nullptr;
}

void Player2::Update() {
    // Cleared first, so a frame without a joystick or after TimeUp counts as standing still.
    direction = {0, 0, 0};
    if (!timeUp) {
        if (UI::InputJoystick* joystick = Input()) {
            joystick->GetInput();
            direction = joystick->Direction();
        }
    }
    stopped = direction == Vector3(0, 0, 0);
    if (!stopped) {
        if (auto* sound = soundManager.Get()) sound->PlayFootStep();
        OnPlayerMove.Raise();
    }
    animation.SetMoving(!stopped, Platform::Time::DeltaTime());
    if (auto* skins = skinSelector.Get()) {
        Platform::Transform* view = MainCameraTransform();
        skins->SetTarget(view ? &view->gameObject() : nullptr, {0, 0, 0});
    }
}

void Player2::FixedUpdate() {
    if (timeUp) return;
    // Before Move, so that a grab or release made in this step already decides the speed and the
    // facing direction.
    GrabLogic();
    Move();
}

// While a prop is held, justGrabbed marks that the character has not walked since the grab;
// walking clears it and the next stop releases. While nothing is held, walking keeps moving
// lastTimeTargetGrab to now, so the wait runs from the last walking step or the prop's entry,
// whichever is later. With grabDuration 0.5, a stop at 3.0 grabs in the first step after 3.5.
void Player2::GrabLogic() {
    const double now = Platform::Time::GameTime();
    if (grabbed) {
        if (!stopped)
            justGrabbed = false;
        else if (!justGrabbed)
            Release();
    } else {
        // Grab turns canGrab off, and it comes back only by walking with empty hands. Standing
        // still after a release therefore takes no new target.
        if (!stopped) canGrab = true;
        if (CanBeGrabbedObject* target = targetGrab.Get()) {
            if (!stopped)
                lastTimeTargetGrab = now;
            else if (now - lastTimeTargetGrab > grabDuration)
                Grab(*target);
        }
    }
    UpdateGrabUI(now);
}

void Player2::UpdateGrabUI(double now) {
    const bool waiting = stopped && !grabbed && targetGrab;
    // A wait of 0.25 s out of 0.5 s gives 0.5. A grabDuration of zero gives 0 instead of dividing
    // by it.
    grabProgress = waiting && grabDuration > 0
                       ? static_cast<float>((now - lastTimeTargetGrab) / grabDuration)
                       : 0.0f;
    if (!grabUI) return;
    grabUI->SetActive(waiting);
    if (!waiting) return;
    if (auto* gauge = grabUI->GetComponent<Platform::RingGauge>()) gauge->SetFill(grabProgress);
    if (Platform::Transform* view = MainCameraTransform())
        grabUI->transform().LookAt(view->Position());
}

// The ray starts 1.0 above the position and is 1.2 long, so ground up to 0.2 below the feet still
// counts.
bool Player2::OnGround() const {
    Platform::RaycastHit hit;
    return Platform::Physics::Raycast(transform().Position() + Vector3(0, kGroundRayRise, 0),
                                      {0, -1, 0}, kGroundRayLength,
                                      Platform::Physics::DefaultRaycastLayers, hit);
}

void Player2::Move() {
    Platform::Rigidbody* body = rigid.Get();
    if (!body) return;
    if (!slider) {
        // A held prop gives full speed whether or not the ray finds ground. The body's own
        // vertical velocity is passed through below, so walking does not cancel a fall.
        const float speed = grabbed || OnGround() ? moveSpeed : kAirSpeed;
        vel = {direction.x * speed, body->Velocity().y, direction.z * speed};
        body->SetVelocity(vel);
    }
    // Removes spin picked up from contacts; turning is left to the joint's drive, also inside a
    // push zone.
    body->SetAngularVelocity({0, 0, 0});

    Platform::ConfigurableJoint* drive = joint.Get();
    if (stopped || !drive) return;
    // Dragging, the character faces the prop it pulls and walks backwards.
    const Quaternion look = Platform::LookRotation(grabbed ? -direction : direction);
    // The drive holds the body at (its rotation when the joint was made) *
    // inverse(targetRotation); the joint is made at initialisation, so this
    // target leaves the character facing `look` whatever way it started.
    const Quaternion goal = glm::inverse(glm::inverse(originalRot) * look);
    Quaternion from = drive->targetRotation;
    // Lerping toward the far sign of the same rotation would swing the long way.
    if (glm::dot(from, goal) < 0) from = -from;
    // The share of the remaining turn covered in one step: with a 0.02 s step, rotateSpeed 10
    // gives 0.2 and grabRotateSpeed 5 gives 0.1. The clamp keeps high speeds from overshooting the
    // goal.
    const float factor =
        (grabbed ? grabRotateSpeed : rotateSpeed) * Platform::Time::FixedDeltaTime();
    drive->targetRotation = glm::normalize(glm::lerp(from, goal, glm::clamp(factor, 0.0f, 1.0f)));
}

void Player2::Grab(CanBeGrabbedObject& prop) {
    Vantlog::Log("Grab");
    grabbed = &prop;
    prop.SetPlayerGrabbed();
    auto* link = gameObject().AddComponent<Platform::FixedJoint>();
    // No load may break the link, so the hold lasts until Release removes it.
    link->breakForce = std::numeric_limits<float>::infinity();
    link->connectedBody = prop.Rigid();
    grabJoint = link;
    // The grab happens while standing still; without this flag the next GrabLogic would take that
    // as the stop that lets go.
    justGrabbed = true;
    canGrab = false;
    animation.SetPush(true);
    OnPlayerGrab.Raise();
}

void Player2::Release() {
    Vantlog::Log("Release grab");
    // Forgets the target too, so another grab needs a new enter event from the sensor.
    targetGrab = nullptr;
    if (CanBeGrabbedObject* held = grabbed.Get()) {
        held->SetPlayerRelease();
        grabbed = nullptr;
    }
    if (Platform::FixedJoint* link = grabJoint.Get()) {
        // Off at once: a destroyed joint would still hold through this step.
        link->SetEnabled(false);
        Platform::Destroy(link);
    }
    grabJoint = nullptr;
    animation.SetPush(false);
    OnPlayerRelease.Raise();
}

void Player2::OnSensorEnter(Platform::Collider& other) {
    if (!canGrab || grabbed || timeUp) return;
    auto* prop = other.gameObject().GetComponent<CanBeGrabbedObject>();
    if (!prop) return;
    // With nothing held, a newly entered prop replaces the earlier target and restarts the wait.
    targetGrab = prop;
    lastTimeTargetGrab = Platform::Time::GameTime();
    Vantlog::Log("Target grab");
}

void Player2::OnSensorExit(Platform::Collider& other) {
    if (!targetGrab || timeUp) return;
    if (!other.GetComponentInParent<CanBeGrabbedObject>(true)) return;
    targetGrab = nullptr;
    Vantlog::Log("Stop target grab");
}

void Player2::Read(Platform::FieldReader& fields) {
    fields.Field("moveSpeed", moveSpeed);
    fields.Field("rotateSpeed", rotateSpeed);
    fields.Field("grabRotateSpeed", grabRotateSpeed);
    fields.Field("grabDuration", grabDuration);
    fields.Reference("grabUI", grabUI);
    fields.Reference("happyEmos", happyEmos);
    fields.Reference("sadEmos", sadEmos);
}

}  // namespace Lurkwood::Views
