/*
 * Keeps a camera's lens settings in usable ranges and builds the two matrices that take a world
 * point to clip space, WorldToCameraMatrix first and then ProjectionMatrix. Both are computed
 * afresh on each call from the transform, the screen's aspect and the settings. The setters clamp
 * what they are given, while Read reports an authored value out of range as a failure.
 */
#include "platform/render/Camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "platform/render/Screen.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

namespace {
constexpr float kMinNearPlane = 1e-4f;
constexpr float kMinDepthRange = 1e-3f;
}  // namespace

void Camera::SetFieldOfView(float degrees) {
    fieldOfView = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Near is settled first because far is measured from it: planes of 0 and 0 become 0.0001 and
    // 0.0011.
    nearClipPlane = std::max(nearPlane, kMinNearPlane);
    farClipPlane = std::max(farPlane, nearClipPlane + kMinDepthRange);
}

void Camera::SetOrthographicSize(float halfHeight) {
    orthographicSize = std::max(halfHeight, kMinNearPlane);
}

float Camera::Aspect() const {
    return Screen::Aspect();
}

Matrix4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic) {
        const float h = orthographicSize;
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Matrix4 Camera::WorldToCameraMatrix() const {
    const Transform& t = transform();
    // Scale is no part of a view: only position and rotation count.
    Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), t.Position()) * glm::toMat4(t.Rotation());
    // Flips Z on the camera's side, so a point 5 units ahead along the object's +Z lands at z = -5
    // in view space.
    cameraToWorld = glm::scale(cameraToWorld, Vector3(1, 1, -1));
    return glm::inverse(cameraToWorld);
}

void Camera::Read(FieldReader& fields) {
    if (fields.Field("fieldOfView", fieldOfView) &&
        (fieldOfView < kMinFieldOfView || fieldOfView > kMaxFieldOfView))
        fields.Fail("fieldOfView", "must lie between 0.01 and 179 degrees");
    fields.Field("nearClipPlane", nearClipPlane);
    fields.Field("farClipPlane", farClipPlane);
    if (nearClipPlane <= 0) fields.Fail("nearClipPlane", "must be above zero");
    // Checked whether or not the fields were authored: a near plane of 2000 alone fails against
    // the default far plane of 1000.
    if (farClipPlane <= nearClipPlane) fields.Fail("farClipPlane", "must lie beyond nearClipPlane");
    fields.Field("orthographic", orthographic);
    if (fields.Field("orthographicSize", orthographicSize) && orthographicSize <= 0)
        fields.Fail("orthographicSize", "must be above zero");
}

}  // namespace Platform
