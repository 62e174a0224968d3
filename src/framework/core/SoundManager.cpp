/*
 * Sends each sound request to one of two audio sources and keeps their mute in step with the
 * stored switches. The named effects all end in PlaySfx, so a missing clip is caught in one place.
 * Initialize subscribes the advertisement handlers, and the subscribed flag lets both OnDestroy
 * and the destructor call Unsubscribe, with only the first call doing the work.
 */
#include "framework/core/SoundManager.hpp"

#include "framework/data/GameData.hpp"
#include "framework/debug/Vantlog.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/templates/ComponentRegistry.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"

namespace Vantoril::GameCore {

using DataStorage::GameData;
using Observer::EventDispatcher;
using Observer::EventListener;
using Observer::EventType;

// The launcher scene places the sound manager from its template.
void RegisterSoundComponents() {
    Platform::RegisterAudioComponents();
    Platform::ComponentRegistry::Register<SoundManager>("SoundManager");
}

SoundManager::~SoundManager() {
    // OnDestroy never runs for a component that was not awake (an inactive
    // object), yet Initialize may have subscribed it: the bus must not keep it.
    Unsubscribe();
}

void SoundManager::Initialize() {
    // Comes before the music starts, so a player who switched music off hears none of it.
    ToggleOnOff();
    if (backgroundMusic) PlayMusic(backgroundMusic);
    EventDispatcher::AddListener(EventType::AdsShowing,
                                 EventListener(this, &SoundManager::OnAdsShowing));
    EventDispatcher::AddListener(EventType::AdsClosed,
                                 EventListener(this, &SoundManager::OnAdsClosed));
    subscribed = true;
    Platform::DontDestroyOnLoad(&gameObject());
}

void SoundManager::ToggleOnOff() {
    // Reads the stored switches afresh, so a changed setting must be stored before this is called.
    Music().SetMuted(!GameData::Music());
    Sfx().SetMuted(!GameData::Sound());
}

void SoundManager::PlaySfx(const Platform::AudioClipRef& clip) {
    if (!clip) {
        DebugUtils::Vantlog::LogError("No audio clip!!!");
        return;
    }
    Sfx().PlayOneShot(clip);
}

void SoundManager::PlayMusic(const Platform::AudioClipRef& clip) {
    if (!clip) {
        DebugUtils::Vantlog::LogError("No audio clip!!!");
        return;
    }
    Platform::AudioSource& source = Music();
    source.SetClip(clip);
    // Music() sets looping only on a source it adds itself; an authored one gets it here.
    source.SetLoop(true);
    source.Play();
}

void SoundManager::PlayStarSound(int star) {
    switch (star) {
        case 1:
            PlaySfx(oneStar);
            break;
        case 2:
            PlaySfx(twoStar);
            break;
        case 3:
            PlaySfx(threeStar);
            break;
        default:
            break;
    }
}

void SoundManager::PlayTutFeedback() {
    PlaySfx(tutFeedback);
}

void SoundManager::PlayButtonClick() {
    PlaySfx(buttonClick);
}

void SoundManager::PlayFootStep() {
    const auto now = static_cast<float>(Platform::Time::GameTime());
    // With an interval of 0.1 and the last sound at 5.00, a call at 5.06 is dropped and one at
    // 5.12 plays. The time is shared by all walkers.
    if (now - lastTimePlayFootstep > footstepInterval) {
        lastTimePlayFootstep = now;
        PlaySfx(footstep);
    }
}

void SoundManager::Read(Platform::FieldReader& fields) {
    fields.Reference("music", music);
    fields.Reference("sfx", sfx);
    // The negated comparison also rejects NaN, which a plain "less than 0" test would let through.
    // Zero is accepted.
    if (fields.Field("footstepInterval", footstepInterval) && !(footstepInterval >= 0.0f))
        fields.Fail("footstepInterval", "must not be negative");
}

void SoundManager::Awake() {
    // Called for their side effect: a source still null is added now rather than at the first
    // sound.
    Music();
    Sfx();
}

void SoundManager::OnDestroy() {
    Unsubscribe();
}

void SoundManager::OnAdsShowing(EventType, const std::any&) {
    Music().SetMuted(true);
    Sfx().SetMuted(true);
}

void SoundManager::OnAdsClosed(EventType, const std::any&) {
    // Goes back to the stored switches instead of simply unmuting, so music that was off before
    // the advertisement stays off.
    ToggleOnOff();
}

void SoundManager::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    // Object and method must be the same pair that Initialize added.
    EventDispatcher::RemoveListener(EventType::AdsShowing,
                                    EventListener(this, &SoundManager::OnAdsShowing));
    EventDispatcher::RemoveListener(EventType::AdsClosed,
                                    EventListener(this, &SoundManager::OnAdsClosed));
}

Platform::AudioSource& SoundManager::Music() {
    if (!music) {
        music = gameObject().AddComponent<Platform::AudioSource>();
        music->SetLoop(true);
    }
    return *music;
}

Platform::AudioSource& SoundManager::Sfx() {
    if (!sfx) sfx = gameObject().AddComponent<Platform::AudioSource>();
    return *sfx;
}

}  // namespace Vantoril::GameCore
