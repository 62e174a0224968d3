#pragma once
#include "platform/math/Math.hpp"

namespace Lurkwood::Views {

// A critically damped spring toward `target` that arrives in about
// `smoothTime` without overshooting; `velocity` carries over between calls.
Platform::Vector3 SmoothDamp(const Platform::Vector3& current, const Platform::Vector3& target,
                             Platform::Vector3& velocity, float smoothTime, float dt);

}  // namespace Lurkwood::Views
