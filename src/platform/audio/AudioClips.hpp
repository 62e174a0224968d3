#pragma once
// The game's built-in sounds, made at start-up instead of shipped as files.
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace Platform {

class AudioClips {
public:
    static constexpr std::string_view kBackgroundMusic = "BackgroundMusic";  // a seamless loop
    static constexpr std::string_view kFootstep = "Footstep";
    static constexpr std::string_view kButtonClick = "ButtonClick";
    static constexpr std::string_view kOneStar = "OneStar";
    static constexpr std::string_view kTwoStar = "TwoStar";
    static constexpr std::string_view kThreeStar = "ThreeStar";
    static constexpr std::string_view kTutFeedback = "TutFeedback";

    static constexpr int kSampleRate = 22050;

    static const std::vector<std::string_view>& Names();
    // A new clip of that name; null for a name not in Names().
    static AudioClipRef Synthesize(std::string_view name);
};

}  // namespace Platform
