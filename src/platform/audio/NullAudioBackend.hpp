#pragma once
// The silent backend: headless runs, tests, and any run without a sound
// device. It plays nothing but keeps account of what would be heard, so
// tests can ask which clips were started, how, and whether muted.
//
// Nothing drains a silent device, so voices play until stopped. Like a real
// mixer it has a fixed number of channels: when all are busy a new voice
// takes the place of the oldest one that does not loop.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/audio/IAudioBackend.hpp"

namespace Platform {

class NullAudioBackend final : public IAudioBackend {
public:
    static constexpr std::size_t kDefaultChannels = 32;
    static constexpr std::size_t kHistoryLimit = 1024;

    struct VoiceRecord {
        VoiceId id = 0;
        std::string clip;
        bool loop = false;
        bool oneShot = false;
        VoiceMix mix;
    };

    explicit NullAudioBackend(std::size_t channels = kDefaultChannels);

    std::string_view Name() const override { return "null"; }
    bool Audible() const override { return false; }
    VoiceId Start(const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetMix(VoiceId voice, VoiceMix mix) override;
    bool IsPlaying(VoiceId voice) const override;

    // Every start as it was asked for, oldest first; only the latest
    // kHistoryLimit are kept so long headless runs stay small.
    const std::deque<VoiceRecord>& History() const { return history; }
    // All starts since construction or ClearHistory, kept or not.
    std::size_t StartCount() const { return startCount; }
    void ClearHistory();

    // The voices still playing, in start order, with their current mix.
    const std::vector<VoiceRecord>& Voices() const { return voices; }
    // A playing voice, or null.
    const VoiceRecord* FindVoice(VoiceId voice) const;

private:
    VoiceRecord* Find(VoiceId voice);

    std::size_t channels;
    std::vector<VoiceRecord> voices;
    std::deque<VoiceRecord> history;
    std::size_t startCount = 0;
};

}  // namespace Platform
