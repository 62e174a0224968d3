#pragma once

namespace Platform {

// Easing curves of tweens. Linear is the default: a tween eases only when asked.
enum class Ease { Linear, OutBack, OutQuint, OutQuad, InOutQuad };

// The eased progress for a linear progress t in [0, 1]; 0 maps to 0 and 1 to 1.
float Evaluate(Ease ease, float t);

}  // namespace Platform
