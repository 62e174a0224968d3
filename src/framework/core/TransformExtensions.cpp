/*
 * Starts a tween that turns an object toward a point while ignoring height.
 */
#include "framework/core/TransformExtensions.hpp"

#include "platform/tween/Tweens.hpp"

namespace Vantoril::Utils {

Platform::TweenPtr TransformExtensions::RotateToFaceXZ(Platform::Transform& transform,
                                                       const Platform::Vector3& position,
                                                       float duration) {
    Platform::Vector3 direction = position - transform.Position();
    // From (0, 0, 0) toward (3, 5, 4) the direction becomes (3, 0, 4), so the object does not
    // tilt.
    direction.y = 0;
    return Platform::Tweens::Rotate(transform, Platform::LookRotation(direction), duration);
}

}  // namespace Vantoril::Utils
