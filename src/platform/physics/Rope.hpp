#pragma once
// A rope tying two or more bodies: a chain of point masses (for its shape,
// drawn from Points()) whose tied points sit on their bodies, and between
// each pair of neighbouring ties a limit on their distance, so a taut rope
// drags what it ties along without stretching, and a slack one sags and pulls
// on nothing. It is made when every tied body is in the world, taut between
// them or, longer than the gap, bowed upward so that it falls into place.
// A body leaving the world lets its end of the rope loose.
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {

class FieldReader;
class Rigidbody;

namespace PhysicsDetail {
struct RopeRecord;
class PhysicsWorld;
}  // namespace PhysicsDetail

struct RopeAttachment {
    Rigidbody* target = nullptr;
    Vector3 anchor{0, 0, 0};  // in the target's space
};

class Rope final : public Component {
public:
    ~Rope() override;

    // Sum of the segments' rest lengths; 0 until the rope is in the world.
    float RestLength() const;
    // Sum of the segments' current lengths.
    float CurrentLength() const;
    // The chain's points, end to end (empty until the rope is in the world).
    std::vector<Vector3> Points() const;
    bool IsSimulated() const;

    void OnEnable() override;
    void OnDisable() override;

    // targets (objects with a Rigidbody), anchors (one per target, optional),
    // segments, stiffness, mass, restLength.
    void Read(FieldReader& fields);

    // The first and last are the rope's ends; further ones tie points between.
    std::vector<RopeAttachment> attachments;
    int segments = 12;
    float stiffness = 1.0f;  // 0..1: how hard the segments keep their length
    float mass = 1.0f;       // of the whole rope
    // 0: the distance between the attachments when the rope is made.
    float restLength = 0;

private:
    friend class PhysicsDetail::PhysicsWorld;
    PhysicsDetail::PhysicsWorld* world = nullptr;
    PhysicsDetail::RopeRecord* record = nullptr;
    std::vector<Rigidbody*> authoredTargets;
    std::vector<Vector3> authoredAnchors;
};

}  // namespace Platform
