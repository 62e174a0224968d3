#pragma once
// The character the player steers. A dynamic body that walks along the
// joystick's direction relative to the camera and turns through its own
// configurable joint's drive (the joint must leave the linear axes Free).
// Standing still beside a prop for grabDuration grabs it; walking drags it,
// facing it; the first stop after having moved with it lets go. It also
// carries the keys it picked up, oldest first.
//
// The body's collider sits on the character's object (keys, doors and push
// zones look for a Player2 there); the grab sensor is a PlayerTrigger with a
// trigger collider on a child.
//
// Authored fields: "moveSpeed", "rotateSpeed", "grabRotateSpeed",
// "grabDuration", "grabUI" (the indicator object), "happyEmos" and "sadEmos"
// (effect objects: one is switched on at the end of a level).
#include <deque>
#include <vector>

#include "framework/core/IEntity.hpp"
#include "game/views/CharacterAnimation.hpp"
#include "platform/math/Math.hpp"
#include "platform/physics/ConfigurableJoint.hpp"
#include "platform/physics/FixedJoint.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Event.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class Collider;
class FieldReader;
}  // namespace Platform
namespace Vantoril::GameCore {
class SoundManager;
}
namespace Vantoril::SkinSystem {
class SkinSelector;
}
namespace Lurkwood::UI {
class InputJoystick;
}

namespace Lurkwood::Views {

class CameraController;
class CanBeGrabbedObject;
class Key;
class PlayerTrigger;
class Slider;

class Player2 final : public Platform::Component, public Vantoril::GameCore::IEntity {
public:
    // Speed off the ground, when nothing is held: a fall is never steered fast.
    static constexpr float kAirSpeed = 2.0f;
    // The ground ray: from this far above the feet, this long.
    static constexpr float kGroundRayRise = 1.0f;
    static constexpr float kGroundRayLength = 1.2f;
    static constexpr float kWinTurnSeconds = 0.5f;

    ~Player2() override;

    void Initialize() override;
    void CleanUp() override;
    // The end of the player phase: lets go, and from now on ignores input.
    void TimeUp();
    void OnWin(Platform::Transform* target);
    void OnLost();

    void GetKey(Key* key);
    // Uses the oldest key; nothing without one.
    void SpendKey();
    // The key SpendKey would spend; null without keys.
    Key* OldestKey() const;
    int KeyCount() const;

    // The push zone the character stands in, which then sets its velocity.
    Slider* GetSlider() const;
    void SetSlider(Slider* zone);

    const CharacterAnimation& Animation() const { return animation; }

    // Raised in every frame with a non-zero input direction, never after TimeUp.
    Platform::Event<> OnPlayerMove;
    Platform::Event<> OnPlayerGrab;
    // Raised on every release, also when nothing was held.
    Platform::Event<> OnPlayerRelease;

    // Where the joystick comes from; by default the registered InputJoystick
    // service, else the first one in the open scenes.
    void SetInput(UI::InputJoystick* joystick);

    CanBeGrabbedObject* TargetGrab() const { return targetGrab.Get(); }
    CanBeGrabbedObject* Grabbed() const { return grabbed.Get(); }
    bool IsTimeUp() const { return timeUp; }
    bool Stopped() const { return stopped; }
    const Platform::Vector3& Direction() const { return direction; }
    // 0..1 (and on) of the current grab wait, for the indicator's ring.
    float GrabProgress() const { return grabProgress; }
    bool OnGround() const;
    Platform::Rigidbody* Rigid() const { return rigid.Get(); }
    Platform::ConfigurableJoint* Joint() const { return joint.Get(); }

    void Update() override;
    void FixedUpdate() override;

    void Read(Platform::FieldReader& fields);

    float moveSpeed = 5.0f;
    float rotateSpeed = 10.0f;
    float grabRotateSpeed = 5.0f;
    float grabDuration = 0.5f;
    Platform::GameObject* grabUI = nullptr;
    std::vector<Platform::GameObject*> happyEmos;
    std::vector<Platform::GameObject*> sadEmos;

private:
    void GrabLogic();
    void Move();
    void Grab(CanBeGrabbedObject& prop);
    void Release();
    void UpdateGrabUI(double now);
    void OnSensorEnter(Platform::Collider& other);
    void OnSensorExit(Platform::Collider& other);
    UI::InputJoystick* Input();
    CameraController* CameraRig();
    Platform::Transform* MainCameraTransform();
    void Unsubscribe();

    Platform::Ref<UI::InputJoystick> input;
    Platform::Ref<CameraController> cameraController;
    Platform::Ref<Slider> slider;
    Platform::Ref<Platform::Rigidbody> rigid;
    Platform::Ref<Platform::ConfigurableJoint> joint;
    Platform::Ref<Platform::FixedJoint> grabJoint;
    Platform::Ref<CanBeGrabbedObject> targetGrab;
    Platform::Ref<CanBeGrabbedObject> grabbed;
    Platform::Ref<PlayerTrigger> trigger;
    Platform::Ref<Vantoril::GameCore::SoundManager> soundManager;
    Platform::Ref<Vantoril::SkinSystem::SkinSelector> skinSelector;
    CharacterAnimation animation;
    double lastTimeTargetGrab = 0;
    float grabProgress = 0;
    bool stopped = true;
    bool justGrabbed = false;
    bool canGrab = true;
    bool timeUp = false;
    Platform::Vector3 direction{0, 0, 0};
    Platform::Vector3 vel{0, 0, 0};
    std::deque<Platform::Ref<Key>> keys;
    Platform::Quaternion originalRot = Platform::IdentityRotation();
};

}  // namespace Lurkwood::Views
