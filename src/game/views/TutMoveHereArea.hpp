#pragma once
// A tutorial's goal: a glowing spot on the floor with a trigger volume. Only
// while it is active (volume on, marker shown) does it hear what walks in,
// and then it tells the level whether the player or a prop arrived. Switched
// off with feedback it plays the tutorial sound and its success burst.
//
// The trigger volume must sit on the area's own object, which is where the
// physics reports it.
//
// Authored fields: "visual" (the marker object), "col" (the trigger volume;
// the area's own collider when not authored), "particle" (the burst effect
// object, switched on to play).
#include "platform/scene/Component.hpp"
#include "platform/scene/Event.hpp"

namespace Platform {
class Collider;
class FieldReader;
class GameObject;
}  // namespace Platform

namespace Lurkwood::Views {

class TutMoveHereArea final : public Platform::Component {
public:
    Platform::GameObject* visual = nullptr;
    Platform::Collider* col = nullptr;
    Platform::GameObject* particle = nullptr;

    // The player's body entered the active area.
    Platform::Event<> OnPlayerEnter;
    // A prop entered the active area.
    Platform::Event<> OnCanBeGrabbedEnter;

    void Activate();
    void Deactivate(bool playParticle);
    // Off without feedback. The tutorial levels switch their areas themselves.
    void Initialize();
    bool Active() const;

    void Awake() override;
    void OnTriggerEnter(Platform::Collider& other) override;

    void Read(Platform::FieldReader& fields);
};

}  // namespace Lurkwood::Views
