#pragma once
// Registers the physics components for templates under their type names:
// Rigidbody, BoxCollider, CapsuleCollider, SphereCollider, FixedJoint,
// ConfigurableJoint, Rope. Call once at start-up, before templates are
// loaded; calling again is harmless.
namespace Platform {

void RegisterPhysicsComponents();

}  // namespace Platform
