#include "framework/utils/ViewFraming.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vantoril::Utils {

using Platform::Vector3;

ViewExtent ExtentOf(float verticalFovDegrees, float aspect, const ScreenMargins& margins) {
    // A margin is a fraction of the shorter side; as a fraction of the half
    // screen it is measured across, it takes that much of the tangent.
    constexpr float kLeast = 0.05f;
    const float vertical = std::tan(glm::radians(verticalFovDegrees) / 2);
    const float horizontal = vertical * aspect;
    const float shorter = std::min(aspect, 1.0f);  // in screen heights
    const auto keep = [&](float margin, float across) {
        return std::max(1 - 2 * margin * shorter / across, kLeast);
    };
    const float sides = keep(margins.sides, aspect) * horizontal;
    return {sides, sides, keep(margins.bottom, 1) * vertical, keep(margins.top, 1) * vertical};
}

ViewFraming::ViewFraming(const Platform::Quaternion& rotation, std::span<const Vector3> framed)
    : right(rotation * Platform::Vectors::Right),
      up(rotation * Platform::Vectors::Up),
      forward(rotation * Platform::Vectors::Forward),
      points(framed.begin(), framed.end()) {
    for (const Vector3& p : points) middle += p;
    if (!points.empty()) middle /= static_cast<float>(points.size());
}

float ViewFraming::Reach(const Vector3& axis, float tan, float depth) const {
    const Vector3 normal = axis - tan * forward;
    float reach = -std::numeric_limits<float>::infinity();
    for (const Vector3& p : points)
        if (glm::dot(forward, p) > depth) reach = std::max(reach, glm::dot(normal, p));
    return reach;
}

// A point fits on the high side of `axis` when its offset along it is at
// most tanHigh times its depth: (axis - tanHigh * forward) . (p - view) <= 0.
// That bounds the view's own coordinate along the axis from below, and the
// low side bounds it from above; the two meet at the depth where the points
// just fit.
float ViewFraming::FitDepth(const Vector3& axis, float tanLow, float tanHigh) const {
    constexpr float kAnyDepth = -std::numeric_limits<float>::infinity();
    return -(Reach(axis, tanHigh, kAnyDepth) + Reach(-axis, tanLow, kAnyDepth)) /
           (tanHigh + tanLow);
}

// A view nearer than the fit may have points behind it, which it cannot
// show and whose bounds would point the wrong way: only those in front count.
ViewFraming::Span ViewFraming::Range(const Vector3& axis, float tanLow, float tanHigh,
                                     float depth) const {
    return {Reach(axis, tanHigh, depth) + tanHigh * depth,
            -Reach(-axis, tanLow, depth) - tanLow * depth};
}

// Where everything fits, the points stand in the middle of the view, so a
// view that shows them all holds still; where they do not, the view goes
// after the focus as far as the points still reach its edges. Both agree where the
// points just fit, so a view that narrows moves smoothly from one to the
// other.
float ViewFraming::Pick(const Span& span, float focus) {
    if (!std::isfinite(span.low) || !std::isfinite(span.high)) return focus;
    if (span.low <= span.high) return (span.low + span.high) / 2;
    return std::clamp(focus, span.high, span.low);
}

float ViewFraming::FitDistance(const ViewExtent& e) const {
    if (points.empty()) return 0;
    const float depth = std::min(FitDepth(right, e.left, e.right), FitDepth(up, e.bottom, e.top));
    return glm::dot(forward, middle) - depth;
}

float ViewFraming::DistanceFor(const Vector3& point, float depth) const {
    return depth + glm::dot(forward, middle - point);
}

Vector3 ViewFraming::Place(const ViewExtent& e, float distance, const Vector3& focus) const {
    if (points.empty()) return focus - forward * distance;
    const float depth = glm::dot(forward, middle) - distance;
    const Span across = Range(right, e.left, e.right, depth);
    const Span upwards = Range(up, e.bottom, e.top, depth);
    const float x = Pick(across, glm::dot(right, focus));
    const float y = Pick(upwards, glm::dot(up, focus));
    return right * x + up * y + forward * depth;
}

}  // namespace Vantoril::Utils
