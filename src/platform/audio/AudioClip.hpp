#pragma once
// A sound held in memory as 32-bit float PCM in -1..1, frames interleaved
// when there are two channels. Clips are immutable once made and shared
// between every source that plays them.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AudioClip {
public:
    // Throws std::invalid_argument for a rate that is not positive, a channel
    // count other than 1 or 2, or samples that do not fill whole frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& Name() const { return name; }
    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    const std::vector<float>& Samples() const { return samples; }
    std::size_t FrameCount() const { return samples.size() / static_cast<std::size_t>(channels); }
    double Length() const { return static_cast<double>(FrameCount()) / sampleRate; }

private:
    std::string name;
    int sampleRate;
    int channels;
    std::vector<float> samples;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace Platform
