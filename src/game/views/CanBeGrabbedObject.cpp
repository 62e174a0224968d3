/*
 * Switches a prop between its physical states by passing a complete BodyState to Apply, so no
 * state depends on what the one before it left behind. Grabs and releases by the player also
 * spread over ropes, prop by prop, with the held flag serving both as state and as the mark of who
 * was already visited. The pursuer and fixed states leave that flag and the tied props alone.
 * Initialize must come first, since it fetches the body and collider that Apply and the physics
 * step work on.
 */
#include "game/views/CanBeGrabbedObject.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"

namespace Lurkwood::Views {

void CanBeGrabbedObject::SetRope(std::vector<Platform::Rope*> tiedRopes) {
    ropes = std::move(tiedRopes);
}

void CanBeGrabbedObject::Initialize() {
    rigid = GetComponent<Platform::Rigidbody>();
    col = GetComponent<Platform::Collider>();
    // Read before the first Apply writes the body's constraints, since the rope carry replaces
    // them and the other states put this saved value back.
    if (rigid) authoredConstraints = rigid->Constraints();
    // Raised first so that the release below goes through and sets every
    // free value, whatever the template authored.
    grabbed = true;
    ShowLocked(false);
    ShowHighlight(true);
    SetPlayerRelease();
}

// Goes from rope to attachment to the prop on the attached object. Grabbing A in a chain A-B-C
// makes A call B and B call C; B skips A because A's flag has already changed. A prop tied by two
// ropes is found twice but changed once.
template <class F>
void CanBeGrabbedObject::ForEachTied(bool heldNow, F&& spread) {
    for (Platform::Rope* rope : ropes) {
        if (!rope || !rope->IsAlive()) continue;
        for (const Platform::RopeAttachment& attachment : rope->attachments) {
            if (!attachment.target || !attachment.target->IsAlive()) continue;
            auto* other = attachment.target->gameObject().GetComponent<CanBeGrabbedObject>();
            // The flag check is what ends the walk through a loop of ropes.
            if (other && other != this && other->grabbed == heldNow) spread(*other);
        }
    }
}

void CanBeGrabbedObject::SetPlayerGrabbed() {
    if (grabbed) return;
    Apply({.kinematic = false,
           .colliderEnabled = true,
           .slippery = true,
           .drag = 0,
           .angularDrag = kHeldAngularDrag,
           .mass = kHeldMass,
           .constraints = authoredConstraints});
    ShowHighlight(false);
    // Set before the spread: a neighbour walks its own ropes straight away and would call back
    // into this prop without end if the flag still read free.
    grabbed = true;
    ForEachTied(false, [](CanBeGrabbedObject& other) { other.SetPlayerGrabbed(); });
}

void CanBeGrabbedObject::SetPlayerRelease() {
    if (!grabbed) return;
    Apply({.kinematic = false,
           .colliderEnabled = true,
           .slippery = false,
           .drag = 0,
           .angularDrag = kStillDrag,
           .mass = kFreeMass,
           .constraints = authoredConstraints});
    ShowHighlight(true);
    // Cleared before the spread for the same reason as in the grab, with the flag's meaning
    // reversed.
    grabbed = false;
    ForEachTied(true, [](CanBeGrabbedObject& other) { other.SetPlayerRelease(); });
}

void CanBeGrabbedObject::SetEnemyGrabbed() {
    Apply({.kinematic = true,
           .colliderEnabled = false,
           .slippery = true,
           .drag = 0,
           .angularDrag = kStillDrag,
           .mass = kHeldMass,
           .constraints = authoredConstraints});
}

// The body stays dynamic so that a rope can pull it. With the collider off the floor cannot hold
// it up, so the frozen height does.
void CanBeGrabbedObject::SetEnemyGrabbedRope() {
    Apply({.kinematic = false,
           .colliderEnabled = false,
           .slippery = true,
           .drag = 0,
           .angularDrag = kStillDrag,
           .mass = kHeldMass,
           .constraints = kRopeCarryConstraints});
}

void CanBeGrabbedObject::SetKinematic() {
    Apply({.kinematic = true,
           .colliderEnabled = true,
           .slippery = false,
           .drag = kStillDrag,
           .angularDrag = kStillDrag,
           .mass = kFreeMass,
           .constraints = authoredConstraints});
    ShowHighlight(false);
    ShowLocked(true);
}

// Body and collider are handled apart, so a prop with just one of them still takes its half of the
// state.
void CanBeGrabbedObject::Apply(const BodyState& state) {
    if (Platform::Collider* c = col.Get()) {
        c->SetEnabled(state.colliderEnabled);
        c->friction = state.slippery ? noFriction : maxFriction;
        // The prop's own value decides against any floor: slippery must slide
        // on a rough floor, and a rough prop must grip a smooth one.
        c->frictionCombine =
            state.slippery ? Platform::PhysicsCombine::Minimum : Platform::PhysicsCombine::Maximum;
    }
    if (Platform::Rigidbody* body = rigid.Get()) {
        body->SetKinematic(state.kinematic);
        body->SetDrag(state.drag);
        body->SetAngularDrag(state.angularDrag);
        body->SetMass(state.mass);
        body->SetConstraints(state.constraints);
    }
}

void CanBeGrabbedObject::ShowLocked(bool locked) {
    // Without a locked model the normal one stays visible; hiding it would leave a fixed prop with
    // nothing to show.
    if (!lockedModel) return;
    lockedModel->SetActive(locked);
    if (normalModel) normalModel->SetActive(!locked);
}

void CanBeGrabbedObject::ShowHighlight(bool shown) {
    if (canGrabParticle) canGrabParticle->SetActive(shown);
}

void CanBeGrabbedObject::FixedUpdate() {
    Platform::Rigidbody* body = rigid.Get();
    Platform::Collider* c = col.Get();
    // Lets through free props alone: held ones fail on the flag, carried ones on the disabled
    // collider and fixed ones on the kinematic body.
    if (grabbed || !body || body->IsKinematic() || !c || !c->Enabled()) return;
    const float step = Platform::Time::FixedDeltaTime();
    for (Platform::GameObject* anchor : upRightForceAnchors) {
        if (!anchor || !anchor->IsAlive()) continue;
        const Platform::Transform& t = anchor->transform();
        // Pushing at the anchor's position instead of the body's centre is what gives a turning
        // effect. The push is scaled by the step: a force of 100 at a step of 0.02 s applies 2.
        body->AddForceAtPosition(t.Forward() * force * step, t.Position());
    }
}

void CanBeGrabbedObject::Read(Platform::FieldReader& fields) {
    fields.Reference("normalModel", normalModel);
    fields.Reference("lockedModel", lockedModel);
    fields.Reference("canGrabParticle", canGrabParticle);
    fields.Field("noFriction", noFriction);
    fields.Field("maxFriction", maxFriction);
    fields.Field("force", force);
    fields.Reference("upRightForceAnchors", upRightForceAnchors);
}

}  // namespace Lurkwood::Views
