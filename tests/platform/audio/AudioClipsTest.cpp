// The built-in sounds: each one there, sensible and the same on every run;
// the music loops without a seam. And what a clip refuses to hold.
#include "platform/audio/AudioClips.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform;

namespace {

float Peak(const AudioClip& clip) {
    float peak = 0;
    for (float s : clip.Samples()) peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(AudioClipsTest, EveryBuiltInSoundIsAudibleWithinRangeAndOfASensibleLength) {
    struct Case {
        std::string_view name;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {AudioClips::kBackgroundMusic, 4.0, 12.0}, {AudioClips::kFootstep, 0.03, 0.2},
        {AudioClips::kButtonClick, 0.01, 0.1},     {AudioClips::kOneStar, 0.2, 1.5},
        {AudioClips::kTwoStar, 0.2, 1.5},          {AudioClips::kThreeStar, 0.2, 1.5},
        {AudioClips::kTutFeedback, 0.1, 1.0},
    };
    ASSERT_EQ(std::size(cases), AudioClips::Names().size());
    for (const Case& c : cases) {
        const AudioClipRef clip = AudioClips::Synthesize(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_EQ(clip->SampleRate(), AudioClips::kSampleRate) << c.name;
        EXPECT_GE(clip->Length(), c.minSeconds) << c.name;
        EXPECT_LE(clip->Length(), c.maxSeconds) << c.name;
        EXPECT_GT(Peak(*clip), 0.2f) << c.name;
        EXPECT_LE(Peak(*clip), 1.0f) << c.name;
        for (float s : clip->Samples()) ASSERT_TRUE(std::isfinite(s)) << c.name;
    }
}

TEST(AudioClipsTest, SynthesisIsTheSameEveryTimeAndUnknownNamesGiveNothing) {
    for (std::string_view name : AudioClips::Names())
        EXPECT_EQ(AudioClips::Synthesize(name)->Samples(), AudioClips::Synthesize(name)->Samples())
            << name;
    EXPECT_EQ(AudioClips::Synthesize("Explosion"), nullptr);
    EXPECT_EQ(AudioClips::Synthesize(""), nullptr);
}

// Wrapping from the last sample to the first must be no bigger a step than
// the music makes anywhere else, or every repeat clicks.
TEST(AudioClipsTest, TheMusicLoopsWithoutASeam) {
    const AudioClipRef music = AudioClips::Synthesize(AudioClips::kBackgroundMusic);
    const std::vector<float>& s = music->Samples();
    float largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    // The notes ringing at the end must carry on at the start, not begin from silence.
    EXPECT_GT(std::abs(s.front()) + std::abs(s[1]) + std::abs(s[2]), 0.0f);
}

TEST(AudioClipTest, MalformedSoundIsRefused) {
    struct Case {
        const char* why;
        int rate, channels;
        std::size_t samples;
    };
    const Case cases[] = {
        {"no sample rate", 0, 1, 10},
        {"negative rate", -8000, 1, 10},
        {"three channels", 8000, 3, 9},
        {"half a stereo frame", 8000, 2, 11},
    };
    for (const Case& c : cases)
        EXPECT_THROW(AudioClip("x", c.rate, c.channels, std::vector<float>(c.samples)),
                     std::invalid_argument)
            << c.why;
    const AudioClip stereo("ok", 8000, 2, std::vector<float>(16000));
    EXPECT_EQ(stereo.FrameCount(), 8000u);
    EXPECT_DOUBLE_EQ(stereo.Length(), 1.0);
}

}  // namespace
