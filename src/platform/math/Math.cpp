/*
 * Converts between Euler angles and quaternions, and measures, limits and smooths movement, with
 * degrees outside and radians inside. Euler() and EulerAngles() are a pair: the matrix elements
 * read by the second follow from the Y * X * Z product built by the first, so a change of order
 * must be made in both.
 */
#include "platform/math/Math.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
constexpr float kEpsilon = 1e-6f;

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its argument: -450 leaves -90, which becomes 270 here.
    if (wrapped < 0) wrapped += 360.0f;
    // fmod can return 360 - tiny, which should read as 0 for callers comparing angles
    if (wrapped >= 360.0f - 1e-4f) wrapped = 0;
    return wrapped;
}
}  // namespace

Quaternion Euler(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 EulerAngles(const Quaternion& q) {
    // Decompose R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; element (row 1, col 2) = -sin(x)
    const float sinX = -m[2][1];
    float x, y, z;
    // Close to 90 degrees of pitch (from about 89.2), Y and Z turn about the same axis and only
    // their combination can be recovered. Z is set to 0 and Y takes the whole turn.
    if (std::abs(sinX) > 0.9999f) {
        x = std::copysign(glm::half_pi<float>(), sinX);
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    } else {
        // asin stays within -90 to 90, so a steeper pitch comes back as other angles for the same
        // rotation: (100, 0, 0) reads as (80, 180, 180).
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < kEpsilon) return IdentityRotation();
    const Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < kEpsilon) {
        // Looking straight along `up`: any right axis will do; keep it stable.
        r = glm::cross(Vector3(0, 0, 1), f);
        if (glm::length(r) < kEpsilon) r = Vector3(1, 0, 0);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so their product already has length 1.
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the abs; the min keeps rounding from pushing acos out
    // of its range. The dot product is the cosine of half the angle: 0.7071 gives 45, doubled to
    // 90 degrees.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : glm::degrees(2.0f * std::acos(d));
}

float Angle(const Vector3& from, const Vector3& to) {
    const float denom = glm::length(from) * glm::length(to);
    if (denom < 1e-15f) return 0;
    const float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float dist = glm::length(delta);
    // The second test keeps a tiny distance out of the division below.
    if (dist <= maxDistanceDelta || dist < kEpsilon) return target;
    return current + delta / dist * maxDistanceDelta;
}

float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
float Magnitude(const Vector3& v) {
    return glm::length(v);
}
Vector3 Normalized(const Vector3& v) {
    const float len = glm::length(v);
    return len < kEpsilon ? Vector3(0) : v / len;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // exp(-x), to within a fraction of a percent over the useful range.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    // From 0 to 10 at rest, with smoothTime 1 and dt 0.5: omega is 2, x is 1, decay about 0.368,
    // change and temp are both -10. Velocity becomes about 7.37 and the result 10 - 20 * 0.368,
    // about 2.63.
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // The approximation could carry it past the target; stop there.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float dt) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

}  // namespace Platform
