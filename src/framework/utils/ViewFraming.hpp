#pragma once
// Where a perspective view of fixed orientation stands to show a set of
// points. The view moves only in its own screen plane and along its axis, so
// its distance to what it shows sets the size things are drawn at, and a pan
// at that distance never changes it: a camera that follows something at a
// fixed distance stays steady while it pans.
//
// The view's extent is given as the tangents of its half-angles on each side
// of its axis, less the margins kept clear there, so a screen edge the
// interface covers can be kept free of what must be seen.
#include <span>
#include <vector>

#include "platform/math/Math.hpp"

namespace Vantoril::Utils {

struct ViewExtent {
    float left = 1, right = 1, bottom = 1, top = 1;  // tangents, above zero
};

// Clear margins as fractions of the screen's shorter side, the way an
// interface that scales with that side covers it.
struct ScreenMargins {
    float top = 0, bottom = 0, sides = 0;
};

// A perspective view of `verticalFovDegrees` on a screen of `aspect` (width /
// height), shrunk by `margins`. Margins that would leave nothing keep a
// sliver of the view.
ViewExtent ExtentOf(float verticalFovDegrees, float aspect, const ScreenMargins& margins = {});

class ViewFraming {
public:
    // `rotation` is the view's: it looks along its forward with its up as up.
    ViewFraming(const Platform::Quaternion& rotation, std::span<const Platform::Vector3> points);

    // The distance along the axis from the view to the points' middle at
    // which every point just fits inside `extent`.
    float FitDistance(const ViewExtent& extent) const;

    // Where the view stands at `distance` from the points' middle: along each
    // screen direction in which they all fit, with them in the middle of the
    // view; along one in which they do not, with `focus` as near the middle
    // of the screen as can be while the points still reach the screen's
    // edges on both sides. (Perspective draws the far side of a box smaller,
    // so a box seen from above may leave a corner of the screen beside its
    // far side empty.)
    Platform::Vector3 Place(const ViewExtent& extent, float distance,
                            const Platform::Vector3& focus) const;

    // The distance from the points' middle at which `point` lies `depth`
    // along the axis from the view.
    float DistanceFor(const Platform::Vector3& point, float depth) const;

    const Platform::Vector3& Middle() const { return middle; }

private:
    // Along one screen direction, `low` is the least coordinate of the view
    // that keeps every point inside its high edge (right or top), `high` the
    // most that keeps them inside its low edge; low is above high when they
    // do not fit.
    struct Span {
        float low, high;
    };
    static float Pick(const Span& span, float focus);
    // The view's coordinates along its right, up and forward: one per side pair.
    Span Range(const Platform::Vector3& axis, float tanLow, float tanHigh, float depth) const;
    float FitDepth(const Platform::Vector3& axis, float tanLow, float tanHigh) const;
    // The most (axis - tan * forward) . p over the points beyond `depth`
    // along the forward.
    float Reach(const Platform::Vector3& axis, float tan, float depth) const;

    Platform::Vector3 right, up, forward, middle{0, 0, 0};
    std::vector<Platform::Vector3> points;
};

}  // namespace Vantoril::Utils
