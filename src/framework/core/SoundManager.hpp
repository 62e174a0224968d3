#pragma once
// Background music and the game's sound effects, through two sources: one
// looping the music, one playing effects as overlapping one-shots. The mute
// of each follows the stored music and sound switches, except while a
// full-screen advertisement is up, when both are muted. One instance serves
// the whole run: Initialize makes its object survive scene loads.
//
// Authored fields: "music" and "sfx" (objects carrying an AudioSource) and
// "footstepInterval" (seconds of game time, at least 0). The clips are handed
// over in code. A source that is not authored is added to this object.
#include <any>

#include "framework/core/EventDispatcher.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
}

namespace Vantoril::GameCore {

class SoundManager final : public Platform::Component {
public:
    Platform::AudioSource* music = nullptr;
    Platform::AudioSource* sfx = nullptr;
    Platform::AudioClipRef backgroundMusic;  // may be empty: then no music
    Platform::AudioClipRef threeStar;
    Platform::AudioClipRef twoStar;
    Platform::AudioClipRef oneStar;
    Platform::AudioClipRef tutFeedback;
    Platform::AudioClipRef buttonClick;
    Platform::AudioClipRef footstep;
    float footstepInterval = 0.1f;
    float lastTimePlayFootstep = 0;  // game time of the last footstep sound

    ~SoundManager() override;

    // Applies the switches, starts the background music, listens for
    // advertisements and moves its object out of the scene into the run.
    void Initialize();
    // Mutes the music when music is off and the effects when sound is off;
    // nothing stops or restarts.
    void ToggleOnOff();
    void PlaySfx(const Platform::AudioClipRef& clip);
    void PlayMusic(const Platform::AudioClipRef& clip);
    // 1, 2, 3: the one-, two- or three-star sound; anything else is silent.
    void PlayStarSound(int star);
    void PlayTutFeedback();
    void PlayButtonClick();
    // Called every frame by everything that walks; all of them together are
    // heard at most once per footstepInterval of game time.
    void PlayFootStep();

    void Read(Platform::FieldReader& fields);

    void Awake() override;
    void OnDestroy() override;

private:
    void OnAdsShowing(Observer::EventType eventType, const std::any& data);
    void OnAdsClosed(Observer::EventType eventType, const std::any& data);
    void Unsubscribe();
    Platform::AudioSource& Music();
    Platform::AudioSource& Sfx();

    bool subscribed = false;
};

// Makes SoundManager and AudioSource known to templates; call once at start-up.
void RegisterSoundComponents();

}  // namespace Vantoril::GameCore
