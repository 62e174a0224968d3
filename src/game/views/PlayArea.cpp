/*
 * Turns the collider's world bounds into corner points, the top ones raised by the authored
 * height.
 */
#include "game/views/PlayArea.hpp"

#include "platform/log/Log.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Lurkwood::Views {

std::optional<std::array<Platform::Vector3, 8>> PlayArea::Corners() const {
    const auto* box = GetComponent<Platform::BoxCollider>();
    if (!box) {
        Platform::Log::Error(Describe() + " marks no ground: its object has no BoxCollider");
        return std::nullopt;
    }
    const Platform::Bounds b = box->WorldBounds();
    std::array<Platform::Vector3, 8> corners;
    // Bits 0, 1 and 2 of i pick max over min for x, y and z: i = 5 gives max x, min y, max z.
    for (int i = 0; i < 8; ++i)
        corners[i] = {i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y + height : b.min.y,
                      i & 4 ? b.max.z : b.min.z};
    return corners;
}

void PlayArea::Read(Platform::FieldReader& fields) {
    // The negated test also rejects NaN, which height < 0 would let through.
    if (fields.Field("height", height) && !(height >= 0))
        fields.Fail("height", "must be at least 0 world units");
}

}  // namespace Lurkwood::Views
