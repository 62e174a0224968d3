#pragma once
// Where a camera draws a world point on the current screen, worked out from
// its matrices alone, so headless tests can check what a player would see.
#include <optional>

#include "platform/math/Math.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"

namespace GameViewsTests {

// Pixels from the screen's bottom-left corner; none behind the camera.
inline std::optional<Platform::Vector2> ScreenPoint(const Platform::Camera& cam,
                                                    const Platform::Vector3& world) {
    const Platform::Vector4 clip =
        cam.ProjectionMatrix() * cam.WorldToCameraMatrix() * Platform::Vector4(world, 1);
    if (clip.w <= 0) return std::nullopt;
    return Platform::Vector2(
        (clip.x / clip.w + 1) / 2 * static_cast<float>(Platform::Screen::Width()),
        (clip.y / clip.w + 1) / 2 * static_cast<float>(Platform::Screen::Height()));
}

}  // namespace GameViewsTests
