#pragma once
// A player character built on the active ragdoll: it feeds the joystick's
// direction to the figure every frame and turns standing still next to a prop
// into reaching, grabbing and holding. It stands beside Player2 as an
// alternative character; the ragdoll level owns and initialises it.
//
// Standing still with a prop in the grab sensor for more than half a second
// since the prop entered it reaches; the hands seize the prop on contact; the
// figure holds it while it stands still after the grab and while it moves,
// and lets go when it stops again after having moved.
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class Collider;
class Transform;
}  // namespace Platform
namespace Lurkwood::UI {
class InputJoystick;
}

namespace Lurkwood::Views {

class CanBeGrabbedObject;
class PlayerTrigger;
class RagdollController;

class Player final : public Platform::Component {
public:
    static constexpr double kReachDelay = 0.5;

    ~Player() override;

    void Initialize(UI::InputJoystick* joystick, Platform::Transform* camera);
    // Leaves the grab sensor's events.
    void CleanUp();
    // By the ragdoll once its hands hold `prop`.
    void OnGrab(CanBeGrabbedObject* prop);

    // The hip, for a camera to follow.
    Platform::Transform* Hip() const;
    RagdollController* Ragdoll() const { return ragdoll; }
    CanBeGrabbedObject* TargetObject() const { return targetObject.Get(); }
    bool Stopped() const { return stopped; }
    bool JustGrabbed() const { return justGrabbed; }

    void Update() override;

private:
    void OnTriggerEnterEvent(Platform::Collider& other);
    void OnTriggerExitEvent(Platform::Collider& other);
    void Unsubscribe();

    Platform::Ref<UI::InputJoystick> input;
    RagdollController* ragdoll = nullptr;  // a descendant
    Platform::Ref<PlayerTrigger> trigger;
    Platform::Ref<CanBeGrabbedObject> targetObject;
    bool stopped = true;
    bool justGrabbed = false;
    double lastTimeSawObject = 0;
};

}  // namespace Lurkwood::Views
