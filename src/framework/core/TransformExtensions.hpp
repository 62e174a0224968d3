#pragma once
#include "platform/math/Math.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/tween/Tween.hpp"

namespace Vantoril::Utils {

class TransformExtensions {
public:
    // Turns the object about the vertical axis, over `duration` seconds, to look
    // at `position` seen from its own height. Returns the tween to wait on or cancel.
    static Platform::TweenPtr RotateToFaceXZ(Platform::Transform& transform,
                                             const Platform::Vector3& position, float duration);
};

}  // namespace Vantoril::Utils
