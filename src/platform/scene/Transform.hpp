#pragma once
// Position, rotation and scale of a game object relative to its parent, with
// world-space queries. The hierarchy itself lives on GameObject.
#include <cstdint>
#include <cstring>

#include "platform/math/Math.hpp"

namespace Platform {

class GameObject;

class Transform {
public:
    // Counts as a change: a reader that never looked (count 0) looks.
    explicit Transform(GameObject& owner) : owner(owner) { MarkChanged(); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner; }
    Transform* Parent() const;

    const Vector3& LocalPosition() const { return localPosition; }
    const Quaternion& LocalRotation() const { return localRotation; }
    const Vector3& LocalScale() const { return localScale; }
    void SetLocalPosition(const Vector3& p) { Assign(localPosition, p); }
    void SetLocalRotation(const Quaternion& r) { Assign(localRotation, glm::normalize(r)); }
    void SetLocalScale(const Vector3& s) {
        if (Assign(localScale, s)) scaleChangedAt = changedAt;
    }
    Vector3 LocalEulerAngles() const { return Platform::EulerAngles(localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& worldPosition);
    void SetRotation(const Quaternion& worldRotation);
    Vector3 EulerAngles() const { return Platform::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }

    Vector3 Forward() const { return Rotation() * Vectors::Forward; }
    Vector3 Right() const { return Rotation() * Vectors::Right; }
    Vector3 Up() const { return Rotation() * Vectors::Up; }
    // Turns so that forward points along `direction` (world space).
    void SetForward(const Vector3& direction) { SetRotation(LookRotation(direction)); }
    void LookAt(const Vector3& worldTarget, const Vector3& up = Vectors::Up);
    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const Vector3& eulerDegrees);  // about the local axes

    Matrix4 LocalMatrix() const;
    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return glm::inverse(Rotation()) * world;
    }

    // Every change of a transform's local values, or of its place in the
    // hierarchy, takes the next number of one count for the whole process. A
    // reader that keeps a world pose notes the count with it and later asks
    // whether anything it depends on changed since, which costs a walk up the
    // parents instead of working the pose out again.
    static std::uint64_t ChangeCount();
    // This transform or one above it changed after `count` was read.
    bool ChangedSince(std::uint64_t count) const;
    // The same for the transforms from this one up to `top`, `top` left out;
    // true as well when `top` is no longer above.
    bool ChangedBelowSince(const Transform& top, std::uint64_t count) const;
    // The lossy scale may differ from what it was at `count`: this transform
    // or one above it changed its local scale or its parent since. A reader
    // that depends on the scale alone ignores every move and turn.
    bool ScaleChangedSince(std::uint64_t count) const;
    // For a change the setters cannot see: a new parent.
    void MarkChanged();

private:
    // A value written again as it was, bit for bit, is no change.
    template <class V>
    bool Assign(V& field, const V& value) {
        const bool same = std::memcmp(&field, &value, sizeof(V)) == 0;
        field = value;
        if (same) return false;
        changedAt = NextChange();
        return true;
    }
    static std::uint64_t NextChange();

    // A world value worked out before, good while nothing it depends on
    // changed after the count it was worked out at. Worked out the same way
    // from the same values, it is the same to the bit. For the main thread's
    // objects: a read fills it in.
    template <class V>
    struct Kept {
        V value{};
        std::uint64_t at = 0;
        bool known = false;
    };
    template <class V, class Work>
    const V& Keep(Kept<V>& kept, Work work) const;

    GameObject& owner;
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation = IdentityRotation();
    Vector3 localScale{1, 1, 1};
    std::uint64_t changedAt = 0;
    std::uint64_t scaleChangedAt = 0;  // of the local scale or the parent
    mutable Kept<Matrix4> worldMatrix;
    // A body's parent stands still while the body is written back into it at
    // every step: its inverse is worked out once.
    mutable Kept<Matrix4> inverseWorldMatrix;
    mutable Kept<Quaternion> worldRotation;
};

}  // namespace Platform
