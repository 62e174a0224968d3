#pragma once
// What a component learns when its collider starts touching another one.
#include <vector>

#include "platform/math/Math.hpp"

namespace Platform {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};  // from the other collider toward this one
    float separation = 0;     // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, null when static
    // The other body's object, or the other collider's object when static.
    GameObject* gameObject = nullptr;
    // Velocity of the other body minus this one's, from before the fixed step
    // in which they met: how fast the other came at this one.
    Vector3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;
};

}  // namespace Platform
