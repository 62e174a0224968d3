#pragma once
// The small values the advertising network passes in its calls and
// notifications.
#include <cstdint>
#include <string>

namespace Platform {

// The kinds of ad an initialisation enables; combine with |.
enum class AdUnits : std::uint8_t { None = 0, Banner = 1, Interstitial = 2, Rewarded = 4, All = 7 };
constexpr AdUnits operator|(AdUnits a, AdUnits b) {
    return static_cast<AdUnits>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasUnit(AdUnits set, AdUnits unit) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(unit)) != 0;
}

enum class AdBannerSize : std::uint8_t { Standard };  // 320 x 50
enum class AdBannerEdge : std::uint8_t { Top, Bottom };

enum class AdErrorCode : std::int32_t {
    NotInitialized = 508,
    NoFill = 509,
    NotReady = 520,
    AlreadyShowing = 524,
};

struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string message;

    // "code 509: No fill", the form the adapters pass on.
    std::string ToString() const {
        return "code " + std::to_string(static_cast<std::int32_t>(code)) + ": " + message;
    }
};

// Where a full-screen ad was shown and, for a rewarded one, what it grants.
struct AdPlacement {
    std::string name;
    std::string rewardName;
    std::int32_t rewardAmount = 0;
};

enum class FullScreenAdKind : std::uint8_t { None, Interstitial, Rewarded };

}  // namespace Platform
