#pragma once
// Marks its object's box collider, a level's floor, as ground the level's
// camera keeps in view: the whole slab, and `height` above its top, since
// the walls round a yard stand on its edges and their tops are seen too.
//
// Authored fields: "height" (world units, at least 0).
#include <array>
#include <optional>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
}

namespace Lurkwood::Views {

class PlayArea final : public Platform::Component {
public:
    float Height() const { return height; }
    void SetHeight(float value) { height = value > 0 ? value : 0; }

    // The eight corners of the box the camera keeps in view: the collider's
    // box raised at the top by the height. None without a box collider.
    std::optional<std::array<Platform::Vector3, 8>> Corners() const;

    void Read(Platform::FieldReader& fields);

private:
    float height = 0;
};

}  // namespace Lurkwood::Views
