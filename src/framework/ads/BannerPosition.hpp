/*
 * Places a banner can be asked for; the facade's own choice is Bottom.
 */
#pragma once
#include <cstdint>

namespace Vantoril::AdsSystem {

enum class BannerPosition : std::int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

}  // namespace Vantoril::AdsSystem
