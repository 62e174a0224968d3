/*
 * Maps linear progress to eased progress with one closed formula per curve.
 */
#include "platform/tween/Ease.hpp"

#include <algorithm>

namespace Platform {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The two halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f) / 2.0f;
        case Ease::OutQuint: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::OutBack: {
            // Overshoots by about 10 % before settling, the classic back curve.
            constexpr float c1 = 1.70158f;
            // Must stay c1 + 1, so that t = 0 (u = -1) gives 1 - c3 + c1 = 0.
            constexpr float c3 = c1 + 1.0f;
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace Platform
