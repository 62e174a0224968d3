/*
 * Works out world-space poses from local values by walking up the parents, and keeps the costly
 * results until something they depend on changes. Each change stamps its transform with the next
 * number of one process-wide counter. A kept value remembers the count it was made at and stays
 * good while no stamp between here and the root is higher. Nothing is pushed down to children; a
 * reader finds a parent's change on its walk up.
 */
#include "platform/scene/Transform.hpp"

#include <atomic>

#include "platform/scene/GameObject.hpp"

namespace Platform {

namespace {
// Templates are built on worker threads too: their transforms count as well.
std::atomic<std::uint64_t> changes{0};
}  // namespace

std::uint64_t Transform::ChangeCount() {
    return changes.load(std::memory_order_relaxed);
}

bool Transform::ChangedSince(std::uint64_t count) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t->changedAt > count) return true;
    return false;
}

bool Transform::ChangedBelowSince(const Transform& top, std::uint64_t count) const {
    const Transform* t = this;
    for (; t && t != &top; t = t->Parent())
        if (t->changedAt > count) return true;
    // Running out of parents without meeting `top` means this transform is no longer below it,
    // which counts as a change.
    return t == nullptr;
}

bool Transform::ScaleChangedSince(std::uint64_t count) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t->scaleChangedAt > count) return true;
    return false;
}

std::uint64_t Transform::NextChange() {
    return changes.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Transform::MarkChanged() {
    changedAt = NextChange();
    scaleChangedAt = changedAt;
}

Transform* Transform::Parent() const {
    GameObject* p = owner.Parent();
    return p ? &p->transform() : nullptr;
}

Matrix4 Transform::LocalMatrix() const {
    // Built as translation * rotation * scale, so a point is scaled first, then turned, then
    // moved.
    Matrix4 m = glm::translate(Matrix4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

template <class V, class Work>
const V& Transform::Keep(Kept<V>& kept, Work work) const {
    if (kept.known && !ChangedSince(kept.at)) return kept.value;
    // Read before the work, so a change that lands meanwhile gets a higher number and makes the
    // kept value stale. With 7 noted here, a stamp of 7 is covered and a stamp of 8 is not.
    const std::uint64_t now = ChangeCount();
    kept.value = work();
    kept.at = now;
    kept.known = true;
    return kept.value;
}

Matrix4 Transform::LocalToWorldMatrix() const {
    return Keep(worldMatrix, [this] {
        const Transform* p = Parent();
        return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
    });
}

Matrix4 Transform::WorldToLocalMatrix() const {
    return Keep(inverseWorldMatrix, [this] { return glm::inverse(LocalToWorldMatrix()); });
}

Vector3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

Quaternion Transform::Rotation() const {
    const Transform* p = Parent();
    if (!p) return localRotation;
    return Keep(worldRotation, [this, p] { return glm::normalize(p->Rotation() * localRotation); });
}

Vector3 Transform::LossyScale() const {
    const Transform* p = Parent();
    return p ? p->LossyScale() * localScale : localScale;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    const Transform* p = Parent();
    Assign(localPosition, p ? p->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    const Transform* p = Parent();
    // World is parent * local, so local is inverse(parent) * world.
    Assign(localRotation,
           glm::normalize(p ? glm::inverse(p->Rotation()) * worldRotation : worldRotation));
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
    SetRotation(LookRotation(worldTarget - Position(), up));
}

void Transform::Rotate(const Vector3& eulerDegrees) {
    // The new turn is multiplied on the right, which makes it about the local axes; on the left it
    // would be about the parent's.
    SetLocalRotation(localRotation * Euler(eulerDegrees));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldToLocalMatrix() * Vector4(world, 1.0f));
}

}  // namespace Platform
