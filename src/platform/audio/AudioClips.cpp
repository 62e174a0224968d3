#include "platform/audio/AudioClips.hpp"

#include <array>
#include <initializer_list>
#include <string>

#include "platform/audio/ClipSynth.hpp"

namespace Platform {

namespace {

// An arpeggio over C, Am, F, G at 120 beats a minute: one bar of eighth
// notes per chord over a held bass note, eight seconds in all.
AudioClipRef BackgroundMusic() {
    struct Chord {
        int bass;
        std::array<int, 5> tones;  // root, third, fifth, octave, tenth
    };
    constexpr std::array<Chord, 4> progression{{{48, {60, 64, 67, 72, 76}},
                                                {45, {57, 60, 64, 69, 72}},
                                                {41, {53, 57, 60, 65, 69}},
                                                {43, {55, 59, 62, 67, 71}}}};
    constexpr std::array<int, 8> pattern{0, 1, 2, 3, 4, 3, 2, 1};
    constexpr double kBar = 2.0;
    constexpr double kStep = kBar / pattern.size();

    ClipSynth synth(AudioClips::kSampleRate, kBar * progression.size(), true);
    for (std::size_t bar = 0; bar < progression.size(); ++bar) {
        const double barStart = static_cast<double>(bar) * kBar;
        const Chord& chord = progression[bar];
        synth.Tone(barStart, kBar - 0.05, ClipSynth::MidiToFrequency(chord.bass), 0.5f,
                   {{1.0, 1.0f, 1.5}, {2.0, 0.2f, 0.8}}, 0.05);
        for (std::size_t step = 0; step < pattern.size(); ++step) {
            const int note = chord.tones[static_cast<std::size_t>(pattern[step])];
            // Down-beats a little louder, so the line has a pulse.
            const float accent = step % 4 == 0 ? 0.32f : 0.24f;
            synth.Tone(barStart + static_cast<double>(step) * kStep, kStep * 1.6,
                       ClipSynth::MidiToFrequency(note), accent, ClipSynth::Keys());
        }
    }
    synth.Normalize(0.5f);
    return synth.Build(std::string(AudioClips::kBackgroundMusic));
}

// A soft thud: low-passed noise over a short low sine.
AudioClipRef Footstep() {
    ClipSynth synth(AudioClips::kSampleRate, 0.09);
    synth.Noise(0, 0.09, 1.0f, 0.018, 700, 0x5EED1234u);
    synth.Tone(0, 0.06, 95, 0.6f, {{1.0, 1.0f, 0.025}}, 0.002);
    synth.Normalize(0.7f);
    return synth.Build(std::string(AudioClips::kFootstep));
}

// A short, bright tick.
AudioClipRef ButtonClick() {
    ClipSynth synth(AudioClips::kSampleRate, 0.05);
    synth.Noise(0, 0.004, 0.5f, 0.002, 6000, 0xC11C4u);
    synth.Tone(0, 0.03, 1500, 1.0f, {{1.0, 1.0f, 0.008}, {2.0, 0.4f, 0.005}}, 0.001);
    synth.Normalize(0.6f);
    return synth.Build(std::string(AudioClips::kButtonClick));
}

// Bell notes in quick succession, 70 ms apart.
AudioClipRef Chime(std::string_view name, std::initializer_list<int> notes) {
    ClipSynth synth(AudioClips::kSampleRate, 0.8);
    double start = 0;
    for (int note : notes) {
        synth.Tone(start, 0.5, ClipSynth::MidiToFrequency(note), 1.0f, ClipSynth::Bell(), 0.003);
        start += 0.07;
    }
    synth.Normalize(0.7f);
    return synth.Build(std::string(name));
}

// Two gentle rising notes: "well done".
AudioClipRef TutFeedback() {
    ClipSynth synth(AudioClips::kSampleRate, 0.45);
    const std::vector<ClipSynth::Partial> marimba{{1.0, 1.0f, 0.12}, {4.0, 0.2f, 0.02}};
    synth.Tone(0, 0.2, ClipSynth::MidiToFrequency(76), 1.0f, marimba, 0.004);
    synth.Tone(0.11, 0.3, ClipSynth::MidiToFrequency(83), 1.0f, marimba, 0.004);
    synth.Normalize(0.6f);
    return synth.Build(std::string(AudioClips::kTutFeedback));
}

}  // namespace

const std::vector<std::string_view>& AudioClips::Names() {
    static const std::vector<std::string_view> names{
        kBackgroundMusic, kFootstep, kButtonClick, kOneStar, kTwoStar, kThreeStar, kTutFeedback};
    return names;
}

AudioClipRef AudioClips::Synthesize(std::string_view name) {
    // The star chimes end higher the more stars there are, so stars shown one
    // after another climb.
    if (name == kBackgroundMusic) return BackgroundMusic();
    if (name == kFootstep) return Footstep();
    if (name == kButtonClick) return ButtonClick();
    if (name == kOneStar) return Chime(name, {79, 84});
    if (name == kTwoStar) return Chime(name, {83, 88});
    if (name == kThreeStar) return Chime(name, {84, 88, 91, 96});
    if (name == kTutFeedback) return TutFeedback();
    return nullptr;
}

}  // namespace Platform
