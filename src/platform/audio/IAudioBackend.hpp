#pragma once
// Where audio sources send their sound: a mixer of voices, each a clip
// playing from its start. The real device sits behind this, and so does the
// silent stand-in used headless and when no device can be opened.
#include <cstdint>
#include <string_view>

#include "platform/audio/AudioClip.hpp"

namespace Platform {

// A playing instance of a clip; 0 is never a voice. Ids are unique for the
// whole process, so a source never mistakes a voice of a backend that has
// since been replaced for one of the current backend.
using VoiceId = std::uint64_t;

struct VoiceMix {
    float volume = 1;  // 0..1
    bool muted = false;
};

struct VoiceRequest {
    AudioClipRef clip;
    bool loop = false;
    bool oneShot = false;  // fire and forget, overlapping the source's other sounds
    VoiceMix mix;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    virtual std::string_view Name() const = 0;
    // Whether anything can be heard through this backend.
    virtual bool Audible() const = 0;

    // Starts the clip from its beginning; 0 when it cannot be played.
    virtual VoiceId Start(const VoiceRequest& request) = 0;
    // Unknown or finished voices are ignored by these.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetMix(VoiceId voice, VoiceMix mix) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;

protected:
    static VoiceId NextVoiceId();
};

}  // namespace Platform
