/*
 * Moves each axis separately toward its target, keeping that axis's speed in the caller's
 * `velocity` between calls.
 */
#include "game/views/Smoothing.hpp"

#include <algorithm>

namespace Lurkwood::Views {

namespace {

float SmoothDampAxis(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    // Keeps the division below finite when the smoothing time is zero.
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // exp(-x), close enough over the step sizes a frame has.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    // From 0 to 10 at rest, with smoothTime 0.2 and dt 0.02: omega is 10, x 0.2, decay about
    // 0.819, temp -2, so velocity becomes about 16.4 and the result about 0.17.
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the step passed the target; dropping the speed as well stops the next call from
    // carrying on beyond it.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

}  // namespace

Platform::Vector3 SmoothDamp(const Platform::Vector3& current, const Platform::Vector3& target,
                             Platform::Vector3& velocity, float smoothTime, float dt) {
    return {SmoothDampAxis(current.x, target.x, velocity.x, smoothTime, dt),
            SmoothDampAxis(current.y, target.y, velocity.y, smoothTime, dt),
            SmoothDampAxis(current.z, target.z, velocity.z, smoothTime, dt)};
}

}  // namespace Lurkwood::Views
