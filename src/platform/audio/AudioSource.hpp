#pragma once
// A sound emitter on a game object. It has one clip of its own, started by
// Play (optionally looping), and any number of overlapping one-shots.
// Muting and volume apply at once to everything it is playing; a muted
// source keeps playing silently, so unmuting is heard straight away.
// Disabling or destroying the source stops its sounds.
//
// Authored fields: "volume" (0..1), "loop", "mute".
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/IAudioBackend.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {

class FieldReader;

class AudioSource final : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const AudioClipRef& Clip() const { return clip; }
    void SetClip(AudioClipRef value) { clip = std::move(value); }
    bool Loop() const { return loop; }
    // Applies from the next Play.
    void SetLoop(bool value) { loop = value; }
    bool Muted() const { return mute; }
    void SetMuted(bool value);
    float Volume() const { return volume; }
    void SetVolume(float value);  // clamped to 0..1

    // Starts the clip from its beginning, ending its previous play; without
    // a clip it only ends that.
    void Play();
    // Ends the clip and every one-shot.
    void Stop();
    // Plays `oneShot` once over whatever is playing, at volume * volumeScale.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    // Whether the clip started by Play is still playing (one-shots aside).
    bool IsPlaying() const;

    void Read(FieldReader& fields);

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };

    VoiceMix MixFor(float volumeScale) const { return {volume * volumeScale, mute}; }
    void ApplyMix();
    void ForgetFinishedOneShots();

    AudioClipRef clip;
    bool loop = false;
    bool mute = false;
    float volume = 1;
    VoiceId clipVoice = 0;
    std::vector<OneShot> oneShots;
};

// Makes AudioSource known to templates; call once at start-up.
void RegisterAudioComponents();

}  // namespace Platform
