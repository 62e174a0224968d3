/*
 * Ties each physics component type to the name by which templates ask for it.
 */
#include "platform/physics/PhysicsComponents.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/physics/ConfigurableJoint.hpp"
#include "platform/physics/FixedJoint.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/Rope.hpp"
#include "platform/templates/ComponentRegistry.hpp"

namespace Platform {

void RegisterPhysicsComponents() {
    // These strings are what templates spell out, so renaming one breaks the templates that use
    // it, even when the class keeps its name.
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<FixedJoint>("FixedJoint");
    ComponentRegistry::Register<ConfigurableJoint>("ConfigurableJoint");
    ComponentRegistry::Register<Rope>("Rope");
}

}  // namespace Platform
