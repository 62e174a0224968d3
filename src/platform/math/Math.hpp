#pragma once
// The math types every layer uses. World units, vertical axis +Y, forward +Z,
// angles in degrees at the API (radians only inside glm calls).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Red{1, 0, 0, 1};
inline constexpr Color Green{0, 1, 0, 1};
inline constexpr Color Blue{0, 0, 1, 1};
inline constexpr Color Yellow{1, 0.92f, 0.016f, 1};
}  // namespace Colors

namespace Vectors {
inline constexpr Vector3 Zero{0, 0, 0};
inline constexpr Vector3 One{1, 1, 1};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Right{1, 0, 0};
}  // namespace Vectors

inline Quaternion IdentityRotation() {
    return Quaternion(1, 0, 0, 0);
}

// Rotation from Euler angles in degrees, applied Z, then X, then Y (the usual
// yaw-pitch-roll order of a Y-up game world).
Quaternion Euler(const Vector3& degrees);
// Euler angles in degrees in [0, 360), inverse of Euler() for that order.
Vector3 EulerAngles(const Quaternion& q);
// The rotation whose forward (+Z) looks along `forward` with `up` as up. A zero
// direction gives the identity, as a game expects from "look nowhere".
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vectors::Up);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Angle in degrees between two rotations, in [0, 180].
float Angle(const Quaternion& a, const Quaternion& b);
float Angle(const Vector3& from, const Vector3& to);

float Lerp(float a, float b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
float Distance(const Vector3& a, const Vector3& b);
float Magnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  // zero stays zero

// A critically damped spring toward `target` that arrives in about
// `smoothTime` seconds without overshooting; `velocity` carries over between
// calls (keep it per smoothed value).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float dt);

}  // namespace Platform
