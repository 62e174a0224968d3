// Audio sources over the silent backend: what each call starts, ends, mutes
// and leaves alone, and the backend's own bookkeeping.
#include "platform/audio/AudioSource.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "support/EngineFixture.hpp"

using namespace Platform;

namespace {

// Ten milliseconds of mono sound: 80 samples at 8000 a second. The tests tell clips apart by name,
// so the samples themselves hardly matter.
AudioClipRef TestClip(const std::string& name) {
    return std::make_shared<const AudioClip>(name, 8000, 1, std::vector<float>(80, 0.25f));
}

class AudioSourceTest : public Testing::EngineTest {
protected:
    // A new silent backend for each test starts with no voices and an empty history, which the
    // exact counts below rely on. The component types are registered here for the tests that load
    // templates.
    void SetUp() override {
        EngineTest::SetUp();
        Platform::RegisterAudioComponents();
        backend = &Audio::UseNullBackend();
        source = Create("speaker")->AddComponent<AudioSource>();
    }
    // Sources are torn down while their backend still exists; replacing it afterwards keeps this
    // test's voices from the next one.
    void TearDown() override {
        EngineTest::TearDown();
        Audio::UseNullBackend();
    }

    // Names come in the backend's voice order, which the tests expect to be the order of starting.
    std::vector<std::string> PlayingClips() const {
        std::vector<std::string> names;
        for (const auto& v : backend->Voices()) names.push_back(v.clip);
        return names;
    }

    NullAudioBackend* backend = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayRestartsItsClipOneShotsOverlapAndStopEndsEverything) {
    source->SetClip(TestClip("theme"));
    source->SetLoop(true);
    source->Play();
    source->Play();
    source->PlayOneShot(TestClip("step"));
    source->PlayOneShot(TestClip("step"));

    // The second Play ended the first theme, so three voices sound, while the history keeps all
    // four starts.
    EXPECT_EQ(PlayingClips(), (std::vector<std::string>{"theme", "step", "step"}));
    ASSERT_EQ(backend->History().size(), 4u);
    // Entry 1 is the second theme and entry 2 the first step: a one-shot does not take over the
    // source's loop setting.
    EXPECT_TRUE(backend->History()[1].loop);
    EXPECT_FALSE(backend->History()[1].oneShot);
    EXPECT_TRUE(backend->History()[2].oneShot);
    EXPECT_FALSE(backend->History()[2].loop);
    EXPECT_TRUE(source->IsPlaying());

    source->Stop();
    EXPECT_TRUE(backend->Voices().empty());
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, MuteAndVolumeReachEveryPlayingSoundWithoutRestartingIt) {
    source->SetClip(TestClip("theme"));
    source->Play();
    source->PlayOneShot(TestClip("chime"), 0.5f);
    // A copy, not a reference, so the ids can be compared after the changes below.
    const auto before = backend->Voices();

    source->SetVolume(0.8f);
    source->SetMuted(true);
    source->PlayOneShot(TestClip("click"));

    ASSERT_EQ(backend->Voices().size(), 3u);
    EXPECT_EQ(backend->StartCount(), 3u);  // nothing restarted
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(backend->Voices()[i].id, before[i].id);
    EXPECT_FLOAT_EQ(backend->Voices()[0].mix.volume, 0.8f);
    // A one-shot's own scale is multiplied by the source's volume: 0.5 × 0.8 = 0.4. The new volume
    // replaces the old one and leaves the scale in force.
    EXPECT_FLOAT_EQ(backend->Voices()[1].mix.volume, 0.4f);
    for (const auto& v : backend->Voices()) EXPECT_TRUE(v.mix.muted) << v.clip;
    EXPECT_TRUE(backend->History().back().mix.muted);  // started muted

    source->SetMuted(false);
    for (const auto& v : backend->Voices()) EXPECT_FALSE(v.mix.muted) << v.clip;
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, MissingClipsPlayNothing) {
    source->SetClip(TestClip("theme"));
    source->Play();
    // A null one-shot is ignored and leaves the theme playing, unlike Play without a clip further
    // down.
    source->PlayOneShot(nullptr);
    EXPECT_EQ(PlayingClips(), (std::vector<std::string>{"theme"}));

    source->SetClip(nullptr);
    source->Play();  // ends the previous play, starts nothing
    EXPECT_TRUE(backend->Voices().empty());
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ASourceThatStopsBeingActiveOrGoesAwayFallsSilent) {
    struct Case {
        const char* name;
        bool active;  // a source on an inactive object never wakes, so gets no OnDestroy
        void (*end)(Engine&, AudioSource&);
    };
    // Destroys the whole object, not only the component.
    const auto destroy = [](Engine& e, AudioSource& s) { e.DestroyImmediate(&s.gameObject()); };
    const Case cases[] = {
        {"component disabled", true, [](Engine&, AudioSource& s) { s.SetEnabled(false); }},
        {"object deactivated", true,
         [](Engine&, AudioSource& s) { s.gameObject().SetActive(false); }},
        {"object destroyed", true, destroy},
        {"inactive object destroyed", false, destroy},
    };
    for (const Case& c : cases) {
        GameObject* object = Create(c.name);
        // This must come before AddComponent: in the inactive case the component would otherwise
        // wake, and the test would miss the path without OnDestroy.
        object->SetActive(c.active);
        auto* s = object->AddComponent<AudioSource>();
        // A looping clip and a one-shot together cover both kinds of voice a source can leave
        // behind.
        s->SetClip(TestClip("theme"));
        s->SetLoop(true);
        s->Play();
        s->PlayOneShot(TestClip("step"));
        c.end(*engine, *s);
        StepFrames(1);  // destroyed objects are freed at the end of the frame
        EXPECT_TRUE(backend->Voices().empty()) << c.name;
    }
}

// Voice ids are never reused by a later backend, so a source holding a voice
// of the old backend cannot reach a voice of another source in the new one.
TEST_F(AudioSourceTest, AfterABackendChangeOldVoicesAreGoneAndTouchNothingNew) {
    source->SetClip(TestClip("old"));
    source->Play();
    // From here on the test reads next, because the fixture's backend pointer still refers to the
    // one just replaced.
    NullAudioBackend& next = Audio::UseNullBackend();
    auto* other = Create("other")->AddComponent<AudioSource>();
    other->SetClip(TestClip("new"));
    other->Play();

    EXPECT_FALSE(source->IsPlaying());
    // The old source still holds its earlier voice. Muting and stopping it must leave the new
    // backend's only voice unmuted and playing.
    source->SetMuted(true);
    source->Stop();
    ASSERT_EQ(next.Voices().size(), 1u);
    EXPECT_FALSE(next.Voices()[0].mix.muted);
    EXPECT_TRUE(other->IsPlaying());
}

// Three channels get four starts. The music is the oldest but loops, so it is spared, and the
// first one-shot gives up its channel to the third.
TEST(NullAudioBackendTest, WhenAllChannelsAreBusyTheOldestNonLoopingSoundMakesRoom) {
    NullAudioBackend backend(3);
    const auto clip = TestClip("c");
    const VoiceId music = backend.Start({clip, true, false, {}});
    const VoiceId first = backend.Start({clip, false, true, {}});
    const VoiceId second = backend.Start({clip, false, true, {}});
    const VoiceId third = backend.Start({clip, false, true, {}});

    EXPECT_TRUE(backend.IsPlaying(music));
    EXPECT_FALSE(backend.IsPlaying(first));
    EXPECT_TRUE(backend.IsPlaying(second));
    EXPECT_TRUE(backend.IsPlaying(third));

    // When every channel loops there is nothing to evict: the new sound is turned down with id 0
    // and both loops stay.
    NullAudioBackend loopsOnly(2);
    loopsOnly.Start({clip, true, false, {}});
    loopsOnly.Start({clip, true, false, {}});
    EXPECT_EQ(loopsOnly.Start({clip, false, true, {}}), 0u);
    EXPECT_EQ(loopsOnly.Voices().size(), 2u);
}

class AudioSourceFieldsTest : public AudioSourceTest {
protected:
    // Overwrites the same speaker.json on each call. The temporary stream is destroyed at the end
    // of its statement, so the text is flushed and the file closed before the library reads it.
    std::shared_ptr<const Template> Load(const std::string& components) {
        std::ofstream(scratch.Path() / "speaker.json")
            << R"({"name": "Speaker", "components": [)" + components + "]}";
        return library.Load("speaker");
    }
    // Must be declared before library, which takes its path on construction; members are
    // initialised in declaration order.
    Testing::ScratchDirectory scratch;
    TemplateLibrary library{scratch.Path()};
};

TEST_F(AudioSourceFieldsTest, AuthoredFieldsAreReadAndAVolumeOutOfRangeIsRefused) {
    GameObject* speaker = Instantiate(
        *Load(R"({"type": "AudioSource", "volume": 0.25, "loop": true, "mute": true})"));
    const auto* authored = speaker->GetComponent<AudioSource>();
    ASSERT_NE(authored, nullptr);
    EXPECT_FLOAT_EQ(authored->Volume(), 0.25f);
    EXPECT_TRUE(authored->Loop());
    EXPECT_TRUE(authored->Muted());

    for (const char* volume : {"1.5", "-0.1"}) {
        // Both volumes use the same template name, so without this the library could answer from
        // its cache and never read the new file.
        library.ClearCache();
        // The bad volume is refused on loading, before anything is instantiated.
        EXPECT_THROW(Load(std::string(R"({"type": "AudioSource", "volume": )") + volume + "}"),
                     TemplateError)
            << volume;
    }
}

}  // namespace
