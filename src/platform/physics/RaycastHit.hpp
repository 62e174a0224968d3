#pragma once
#include "platform/math/Math.hpp"

namespace Platform {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // of the surface hit, pointing back along the ray
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for a static collider

    GameObject* gameObject() const;  // the collider's object
};

}  // namespace Platform
