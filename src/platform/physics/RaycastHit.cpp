/*
 * Finds the hit collider's object, or null without a collider.
 */
#include "platform/physics/RaycastHit.hpp"

#include "platform/physics/Collider.hpp"

namespace Platform {

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

}  // namespace Platform
