/*
 * Plays one clip and a list of one-shots through the shared audio backend, keeping only their
 * voice ids. Play and PlayOneShot start voices, volume and mute changes are pushed to the live
 * ones by ApplyMix, and Stop ends them and clears the ids. Id 0 means no voice.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>

#include "platform/audio/Audio.hpp"
#include "platform/templates/ComponentRegistry.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
}

AudioSource::~AudioSource() {
    // A source that never woke gets no OnDestroy, and its sounds must not
    // outlive it. Only then is the backend touched here, so a source freed
    // late in shutdown does not reach for audio that is already gone.
    if (clipVoice != 0 || !oneShots.empty()) Stop();
}

void AudioSource::SetMuted(bool value) {
    if (mute == value) return;
    mute = value;
    ApplyMix();
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    ApplyMix();
}

void AudioSource::Play() {
    IAudioBackend& backend = Audio::Backend();
    backend.Stop(clipVoice);
    clipVoice = clip ? backend.Start({clip, loop, false, MixFor(1)}) : 0;
}

void AudioSource::Stop() {
    IAudioBackend& backend = Audio::Backend();
    backend.Stop(clipVoice);
    // Clearing the ids tells the destructor there is nothing left to stop, so it leaves the
    // backend alone.
    clipVoice = 0;
    for (const OneShot& shot : oneShots) backend.Stop(shot.voice);
    oneShots.clear();
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot) return;
    // Pruning on each new shot keeps the list from growing with sounds that have ended.
    ForgetFinishedOneShots();
    volumeScale = std::max(volumeScale, 0.0f);
    // A start that returns 0 gave no voice, so nothing is kept for it.
    if (const VoiceId voice = Audio::Backend().Start({oneShot, false, true, MixFor(volumeScale)}))
        oneShots.push_back({voice, volumeScale});
}

bool AudioSource::IsPlaying() const {
    return clipVoice != 0 && Audio::Backend().IsPlaying(clipVoice);
}

void AudioSource::Read(FieldReader& fields) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (fields.Field("volume", volume) && !(volume >= 0.0f && volume <= 1.0f))
        fields.Fail("volume", "must lie within 0..1");
    fields.Field("loop", loop);
    fields.Field("mute", mute);
}

void AudioSource::ApplyMix() {
    IAudioBackend& backend = Audio::Backend();
    if (clipVoice != 0) backend.SetMix(clipVoice, MixFor(1));
    ForgetFinishedOneShots();
    // Each shot keeps its own scale: one played at 0.4 goes from 0.2 to 0.4 when the volume rises
    // from 0.5 to 1.
    for (const OneShot& shot : oneShots) backend.SetMix(shot.voice, MixFor(shot.volumeScale));
}

void AudioSource::ForgetFinishedOneShots() {
    const IAudioBackend& backend = Audio::Backend();
    std::erase_if(oneShots,
                  [&backend](const OneShot& shot) { return !backend.IsPlaying(shot.voice); });
}

}  // namespace Platform
