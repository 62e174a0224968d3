/*
 * Turns joystick input and grab-sensor events into orders for the ragdoll below this object.
 * Initialize finds ragdoll and sensor and subscribes to the sensor, whose events keep one
 * remembered prop and the time it entered. Update reads these to choose between reaching and
 * releasing, and OnGrab, called back by the ragdoll, starts the hold that Update later ends.
 */
#include "game/views/Player.hpp"

#include "game/ui/InputJoystick.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/PlayerTrigger.hpp"
#include "game/views/RagdollController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"

namespace Lurkwood::Views {

Player::~Player() {
    Unsubscribe();
}

void Player::Initialize(UI::InputJoystick* joystick, Platform::Transform* camera) {
    input = joystick;
    ragdoll = GetComponentInChildren<RagdollController>(true);
    if (ragdoll) ragdoll->Initialize(camera);
    // Must come before trigger is replaced: a repeated call would otherwise leave handlers on the
    // old sensor or add them twice.
    Unsubscribe();
    trigger = GetComponentInChildren<PlayerTrigger>(true);
    if (PlayerTrigger* sensor = trigger.Get()) {
        sensor->OnTriggerEnterEvent += {this, &Player::OnTriggerEnterEvent};
        sensor->OnTriggerExitEvent += {this, &Player::OnTriggerExitEvent};
    }
}

void Player::CleanUp() {
    Unsubscribe();
}

void Player::Unsubscribe() {
    PlayerTrigger* sensor = trigger.Get();
    if (!sensor) return;
    sensor->OnTriggerEnterEvent -= {this, &Player::OnTriggerEnterEvent};
    sensor->OnTriggerExitEvent -= {this, &Player::OnTriggerExitEvent};
}

Platform::Transform* Player::Hip() const {
    return ragdoll ? ragdoll->Hip() : nullptr;
}

void Player::Update() {
    UI::InputJoystick* joystick = input.Get();
    if (!joystick || !ragdoll) return;
    joystick->GetInput();
    ragdoll->inputDirection = joystick->Direction();
    stopped = joystick->Direction() == Platform::Vector3(0);

    if (ragdoll->Grabbed()) {
        if (!stopped)
            justGrabbed = false;
        else if (!justGrabbed)
            ragdoll->Release();
        return;
    }
    const double now = Platform::Time::GameTime();
    // A prop that entered at 10.0 is reached for once the time passes 10.5; walking in between
    // does not restart the wait.
    if (stopped && targetObject && now - lastTimeSawObject > kReachDelay)
        ragdoll->Reach();
    else
        ragdoll->Release();
}

void Player::OnGrab(CanBeGrabbedObject*) {
    justGrabbed = true;
}

void Player::OnTriggerEnterEvent(Platform::Collider& other) {
    auto* prop = other.gameObject().GetComponent<CanBeGrabbedObject>();
    // The first prop wins: another one entering meanwhile neither replaces it nor restarts its
    // wait.
    if (!prop || targetObject) return;
    targetObject = prop;
    lastTimeSawObject = Platform::Time::GameTime();
}

void Player::OnTriggerExitEvent(Platform::Collider& other) {
    auto* prop = other.gameObject().GetComponent<CanBeGrabbedObject>();
    if (prop && targetObject == prop) targetObject = nullptr;
}

}  // namespace Lurkwood::Views
