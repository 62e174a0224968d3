/*
 * Mixes decaying sine partials and filtered noise into one mono buffer of fixed length, then turns
 * it into a clip. Tone and Noise add to what is there through Add, so sounds may overlap in any
 * order. Normalize belongs after them, when the peak is known, and Build comes last because it
 * fades a non-looping buffer in place.
 */
#include "platform/audio/ClipSynth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {
constexpr double kRelease = 0.02;  // seconds: short enough to stay crisp, long enough not to click
}

const std::vector<ClipSynth::Partial>& ClipSynth::Keys() {
    static const std::vector<Partial> partials{
        {1.0, 1.0f, 0.6}, {2.0, 0.35f, 0.3}, {3.0, 0.12f, 0.15}};
    return partials;
}

const std::vector<ClipSynth::Partial>& ClipSynth::Bell() {
    static const std::vector<Partial> partials{
        {1.0, 1.0f, 0.5}, {2.0, 0.5f, 0.25}, {2.76, 0.3f, 0.12}, {5.4, 0.15f, 0.05}};
    return partials;
}

// At least one sample is made, so the wrap in Add never divides by zero.
ClipSynth::ClipSynth(int sampleRate, double seconds, bool loop)
    : sampleRate(sampleRate),
      loop(loop),
      samples(static_cast<std::size_t>(std::max(1.0, std::round(seconds * sampleRate)))) {}

// Equal temperament around note 69 at 440 Hz: twelve notes up doubles it, so 81 gives 880 Hz.
double ClipSynth::MidiToFrequency(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void ClipSynth::Tone(double start, double duration, double frequency, float gain,
                     const std::vector<Partial>& partials, double attack) {
    const auto first = static_cast<std::int64_t>(std::round(start * sampleRate));
    // The release is added after the duration: 0.5 s at 22050 Hz takes 0.52 s, or 11466 samples.
    const auto count = static_cast<std::int64_t>(std::round((duration + kRelease) * sampleRate));
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double envelope = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        if (t > duration) envelope *= std::max(0.0, 1.0 - (t - duration) / kRelease);
        double value = 0;
        for (const Partial& p : partials) {
            const double f = frequency * p.ratio;
            if (f * 2 >= sampleRate) continue;  // above what the rate can carry: it would alias
            value += p.gain * std::exp(-t / p.decay) * std::sin(2 * std::numbers::pi * f * t);
        }
        Add(first + i, static_cast<float>(gain * envelope * value));
    }
}

void ClipSynth::Noise(double start, double duration, float gain, double decay, double cutoff,
                      std::uint32_t seed) {
    const auto first = static_cast<std::int64_t>(std::round(start * sampleRate));
    const auto count = static_cast<std::int64_t>(std::round(duration * sampleRate));
    // Smoothing factor of a one-pole low-pass filter: a 700 Hz cutoff at 22050 Hz gives about
    // 0.18, so each sample moves 18% of the way to the new noise value.
    const double alpha = 1.0 - std::exp(-2 * std::numbers::pi * cutoff / sampleRate);
    // From a state of zero, xorshift would yield zero forever.
    std::uint32_t state = seed ? seed : 1;
    double filtered = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        // xorshift32: a noise source that is the same everywhere.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
        filtered += alpha * (white - filtered);
        const double t = static_cast<double>(i) / sampleRate;
        double envelope = std::exp(-t / decay);
        // Unlike in Tone, the fade lies inside the duration. Noise shorter than the release is in
        // it from the start: 0.004 s begins at 0.2 of its gain.
        if (t > duration - kRelease) envelope *= std::max(0.0, (duration - t) / kRelease);
        Add(first + i, static_cast<float>(gain * envelope * filtered));
    }
}

void ClipSynth::Normalize(float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    // A silent buffer stays as it is; scaling it would divide by zero.
    if (loudest <= 0) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

AudioClipRef ClipSynth::Build(std::string name) {
    if (!loop) {
        const std::size_t fade =
            std::min(samples.size(), static_cast<std::size_t>(kRelease * sampleRate));
        // Counts back from the end: the last sample is multiplied by 0, so a sound cut off by the
        // buffer's end does not click.
        for (std::size_t i = 0; i < fade; ++i)
            samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, 1, samples);
}

void ClipSynth::Add(std::int64_t index, float value) {
    const auto size = static_cast<std::int64_t>(samples.size());
    // In a loop, a tail past the end carries on at the start. The second modulo handles negative
    // indexes: with 100 samples, 105 becomes 5 and -3 becomes 97. Without a loop, samples outside
    // the buffer are dropped.
    if (loop) index = ((index % size) + size) % size;
    if (index >= 0 && index < size) samples[static_cast<std::size_t>(index)] += value;
}

}  // namespace Platform
