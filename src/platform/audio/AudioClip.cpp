/*
 * Builds a clip and rejects sample data whose rate, channel count or length does not fit together.
 */
#include "platform/audio/AudioClip.hpp"

#include <stdexcept>

namespace Platform {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name(std::move(name)),
      sampleRate(sampleRate),
      channels(channels),
      samples(std::move(samples)) {
    // The name and samples parameters are already moved from, so the checks read the members.
    if (sampleRate <= 0)
        throw std::invalid_argument("AudioClip '" + this->name + "': sample rate must be positive");
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("AudioClip '" + this->name + "': 1 or 2 channels, got " +
                                    std::to_string(channels));
    // Needs the channel check above, since zero channels would divide by zero.
    if (this->samples.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("AudioClip '" + this->name +
                                    "': samples do not fill whole frames");
}

}  // namespace Platform
