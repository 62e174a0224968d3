#pragma once
// Marks a climbable wall (its object on the "CanClimb" layer) and works out
// where a ladder would stand against it, which is where a LadderPlaceHolder
// by this wall belongs. Nothing calls it during play: placeholders are
// authored, and this is the authoring aid.
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace Lurkwood::Views {

class CanClimb final : public Platform::Component {
public:
    // How far a probe looks for the wall from the point it is asked about.
    static constexpr float kProbeDistance = 3.0f;
    // Probes run at this height whatever the height of the point asked about,
    // so that a point on the floor and one on top of a prop probe alike.
    static constexpr float kProbeHeight = 1.0f;
    static constexpr float kDebugRaySeconds = 10.0f;

    struct LadderPose {
        bool found = false;
        Platform::Vector3 position{0, 0, 0};
        Platform::Quaternion rotation = Platform::IdentityRotation();
    };

    // The pose of a ladder set up against this wall near `pos`: probes along
    // the wall's forward axis, its reverse, its right axis and its reverse,
    // and takes the first probe whose first climbable hit is this wall. The
    // ladder stands on the floor (height 0), Ladder::kRadius off the hit and
    // facing the wall. Not found: `pos` and the identity rotation.
    LadderPose GetLadderPlaceHolder(const Platform::Vector3& pos) const;
};

}  // namespace Lurkwood::Views
