#pragma once
// A small additive synthesiser for the game's built-in sounds: tones made of
// decaying partials, filtered noise bursts, mixed into one mono buffer.
// Everything is computed from its arguments alone, so the same recipe gives
// the same samples on every machine and every run.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace Platform {

class ClipSynth {
public:
    struct Partial {
        double ratio;  // of the tone's frequency
        float gain;
        double decay;  // seconds for the partial to fall to 1/e
    };
    // A soft, slightly bright keyboard tone and a bell with inharmonic upper partials.
    static const std::vector<Partial>& Keys();
    static const std::vector<Partial>& Bell();

    // With `loop`, sound that runs past the end continues at the start, so
    // the clip repeats without a seam. Otherwise the end is faded out.
    ClipSynth(int sampleRate, double seconds, bool loop = false);

    static double MidiToFrequency(int note);

    // A tone from `start` for `duration` seconds (then released quickly).
    void Tone(double start, double duration, double frequency, float gain,
              const std::vector<Partial>& partials, double attack = 0.005);
    // White noise through a one-pole low-pass, decaying from the start.
    void Noise(double start, double duration, float gain, double decay, double cutoff,
               std::uint32_t seed);

    // Scales the whole buffer so its loudest sample is `peak`.
    void Normalize(float peak);
    AudioClipRef Build(std::string name);

private:
    void Add(std::int64_t index, float value);

    int sampleRate;
    bool loop;
    std::vector<float> samples;
};

}  // namespace Platform
