// The sound manager over the silent backend: the switches, advertisements,
// the shared footstep throttle, which clip each call plays, missing clips,
// authored fields and its life across scene loads.
#include "framework/core/SoundManager.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/core/EventDispatcher.hpp"
#include "framework/data/GameData.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "support/FrameworkFixture.hpp"

using Platform::AudioClipRef;
using Platform::LogLevel;
using Vantoril::DataStorage::GameData;
using Vantoril::GameCore::SoundManager;
using Vantoril::Observer::EventDispatcher;
using Vantoril::Observer::EventType;

namespace {

// The name is what the backend's records carry, so tests recognise a clip by it. Eighty samples
// are enough, since the sound itself is never examined.
AudioClipRef TestClip(const std::string& name) {
    return std::make_shared<const Platform::AudioClip>(name, 8000, 1,
                                                       std::vector<float>(80, 0.25f));
}

// The manager gets its clips here but is not initialized. Tests that need the music or the
// advertisement events call Initialize themselves, after any change to the clips or switches.
class SoundManagerTest : public Testing::FrameworkTest {
protected:
    void SetUp() override {
        // A data directory of its own: every test starts as a first launch.
        Platform::DataDirectory::SetOverride(scratch.Path() / "data");
        // Comes after the directory is switched, and before the engine and manager exist, so that
        // they find no switches left over from another test.
        GameData::ResetStorage();
        FrameworkTest::SetUp();
        // Makes the "SoundManager" type known to templates, which the test of authored fields
        // needs.
        Vantoril::GameCore::RegisterSoundComponents();
        backend = &Platform::Audio::UseNullBackend();
        engine->Scenes().Register("Next", {});
        sound = Create("Sound")->AddComponent<SoundManager>();
        GiveClips(*sound);
    }
    void TearDown() override {
        // The engine goes first, while the backend that its sources play on is still in place. The
        // directory override is lifted last, and the scratch directory, being a member, is removed
        // only after this method ends.
        FrameworkTest::TearDown();
        Platform::Audio::UseNullBackend();
        GameData::ResetStorage();
        Platform::DataDirectory::ClearOverride();
    }

    // Each clip is named after the field that holds it, so a list of started clips reads as a list
    // of the fields that were played.
    static void GiveClips(SoundManager& manager) {
        manager.backgroundMusic = TestClip("backgroundMusic");
        manager.threeStar = TestClip("threeStar");
        manager.twoStar = TestClip("twoStar");
        manager.oneStar = TestClip("oneStar");
        manager.tutFeedback = TestClip("tutFeedback");
        manager.buttonClick = TestClip("buttonClick");
        manager.footstep = TestClip("footstep");
    }

    // The clip names started since the last call.
    std::vector<std::string> Started() {
        // Reading also clears the history, so each call reports only what began since the one
        // before. Voices that are still sounding are kept separately and are not affected.
        std::vector<std::string> names;
        for (const auto& record : backend->History()) names.push_back(record.clip);
        backend->ClearHistory();
        return names;
    }
    // Returns a reference into the backend's own list, so take what you need before stepping
    // frames or starting sounds. With no music voice it throws, which fails the test instead of
    // reading past the end.
    const Platform::NullAudioBackend::VoiceRecord& MusicVoice() const {
        const auto& voices = backend->Voices();
        const auto it = std::find_if(voices.begin(), voices.end(),
                                     [](const auto& v) { return v.clip == "backgroundMusic"; });
        if (it == voices.end()) throw std::runtime_error("the music is not playing");
        return *it;
    }

    Testing::ScratchDirectory scratch;
    Platform::NullAudioBackend* backend = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, FirstLaunchPlaysTheMusicLoopingAndUnmutedAndOutlivesSceneLoads) {
    sound->Initialize();
    const auto& music = MusicVoice();
    EXPECT_TRUE(music.loop);
    EXPECT_FALSE(music.oneShot);
    EXPECT_FALSE(music.mix.muted);
    EXPECT_FALSE(sound->sfx->Muted());
    // Two separate sources are what lets music and effects be muted independently.
    EXPECT_NE(sound->music, sound->sfx);

    // The id is copied out before the scene load, because the record it came from may move or go
    // while frames run. Comparing ids afterwards tells a continued play from a restart.
    const Platform::VoiceId voice = music.id;
    engine->Scenes().LoadScene("Next");
    StepFrames(2);
    ASSERT_TRUE(sound->IsAlive());
    EXPECT_EQ(MusicVoice().id, voice);  // the same play, not a restart
    sound->PlayButtonClick();
    // The history covers everything since set-up, so a single "backgroundMusic" entry also shows
    // that the load did not start the music again.
    EXPECT_EQ(Started(), (std::vector<std::string>{"backgroundMusic", "buttonClick"}));
    EXPECT_TRUE(log.Lines().empty());
}

// Whatever the switches say, an advertisement silences both sources; when it
// closes each source follows its own switch again, and the music has kept
// playing all along.
TEST_F(SoundManagerTest, AdvertisementsMuteBothAndClosingRestoresEachSwitch) {
    struct Case {
        bool music, sound;
    };
    for (const Case c :
         {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", sound " << c.sound);
        // Both switches are stored before the manager is initialized, so this checks that they are
        // honoured from the start and not only after an event.
        GameData::SetMusic(c.music);
        GameData::SetSound(c.sound);
        Platform::Audio::UseNullBackend();
        // The pointer has to follow the backend now in use, and the new one starts counting from
        // zero, which the start count at the end of the round depends on.
        backend = &Platform::Audio::UseNullBackend();
        auto* manager = Create("Sound")->AddComponent<SoundManager>();
        GiveClips(*manager);
        manager->Initialize();
        const Platform::VoiceId voice = MusicVoice().id;
        EXPECT_EQ(MusicVoice().mix.muted, !c.music);

        EventDispatcher::Dispatch(EventType::AdsShowing);
        // Muted, not stopped: the voice must still be there, or MusicVoice would throw.
        EXPECT_TRUE(MusicVoice().mix.muted);
        // A click during an advertisement still starts a voice, only a silent one, so it counts
        // among the three starts.
        manager->PlayButtonClick();
        EXPECT_TRUE(backend->History().back().mix.muted);

        EventDispatcher::Dispatch(EventType::AdsClosed);
        EXPECT_EQ(MusicVoice().mix.muted, !c.music);
        EXPECT_EQ(MusicVoice().id, voice);
        // Taking {false, true} as the example, closing leaves the music muted and the effects
        // audible. Simply unmuting both would fail that round.
        EXPECT_EQ(manager->sfx->Muted(), !c.sound);
        manager->PlayButtonClick();
        EXPECT_EQ(backend->History().back().mix.muted, !c.sound);
        EXPECT_EQ(backend->StartCount(), 3u);  // music, two clicks: nothing restarted

        // Destroyed at once, so that this round's manager does not react to the events that the
        // next round sends.
        engine->DestroyImmediate(&manager->gameObject());
    }
}

TEST_F(SoundManagerTest, ToggleOnOffAppliesChangedSwitchesWithoutRestartingTheMusic) {
    sound->Initialize();
    const Platform::VoiceId voice = MusicVoice().id;
    GameData::SetMusic(false);
    // Takes no arguments: it reads the stored switches again and applies them to both sources, so
    // the new value must be stored before the call.
    sound->ToggleOnOff();
    EXPECT_TRUE(MusicVoice().mix.muted);
    GameData::SetMusic(true);
    // One switch goes on and the other off before a single call, which would expose a mix-up
    // between the two sources.
    GameData::SetSound(false);
    sound->ToggleOnOff();
    EXPECT_FALSE(MusicVoice().mix.muted);
    EXPECT_TRUE(sound->sfx->Muted());
    EXPECT_EQ(MusicVoice().id, voice);
}

TEST_F(SoundManagerTest, EachCallPlaysItsClipOnceOverlappingOnTheEffectSource) {
    struct Case {
        int star;
        std::vector<std::string> played;
    };
    // Only 1 to 3 have a clip. The values just outside, and -1, play nothing and, as the empty log
    // at the end shows, are not reported either.
    const Case stars[] = {{-1, {}},           {0, {}}, {1, {"oneStar"}}, {2, {"twoStar"}},
                          {3, {"threeStar"}}, {4, {}}};
    for (const Case& c : stars) {
        sound->PlayStarSound(c.star);
        EXPECT_EQ(Started(), c.played) << "star " << c.star;
    }
    sound->PlayButtonClick();
    sound->PlayButtonClick();
    sound->PlayTutFeedback();
    EXPECT_EQ(Started(), (std::vector<std::string>{"buttonClick", "buttonClick", "tutFeedback"}));
    // One-shot voices do not cut each other off, which is why two clicks in a row give two entries
    // and can sound together.
    for (const auto& record : backend->Voices()) EXPECT_TRUE(record.oneShot) << record.clip;
    EXPECT_GE(backend->Voices().size(), 3u);  // still sounding together
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundManagerTest, AMissingClipIsReportedAndPlaysNothing) {
    struct Case {
        const char* call;
        void (*act)(SoundManager&);
    };
    // The last two cases clear the field before calling, showing that a named call with no clip
    // assigned ends in the same report as passing null directly. The lambdas capture nothing, so
    // they fit a plain function pointer.
    const Case cases[] = {
        {"PlaySfx", [](SoundManager& s) { s.PlaySfx(nullptr); }},
        {"PlayMusic", [](SoundManager& s) { s.PlayMusic(nullptr); }},
        {"PlayButtonClick", [](SoundManager& s) { s.buttonClick = nullptr, s.PlayButtonClick(); }},
        {"PlayStarSound", [](SoundManager& s) { s.twoStar = nullptr, s.PlayStarSound(2); }},
    };
    for (const Case& c : cases) {
        log.Clear();
        c.act(*sound);
        EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"No audio clip!!!"}))
            << c.call;
        // Exactly one line in total, so the missing clip brings no further warnings with it.
        EXPECT_EQ(log.Lines().size(), 1u) << c.call;
        EXPECT_TRUE(backend->History().empty()) << c.call;
    }
}

TEST_F(SoundManagerTest, WithoutBackgroundMusicInitializePlaysAndReportsNothing) {
    // Having no background music is a valid set-up: Initialize passes over it silently, whereas
    // PlayMusic with null reports an error. The music source is still there afterwards, just idle.
    sound->backgroundMusic = nullptr;
    sound->Initialize();
    EXPECT_TRUE(backend->History().empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(sound->music->IsPlaying());
}

// Walkers that ask for a footstep every frame. At 0.03 s a frame, steps come
// every 4 frames (0.12 s); at half speed every 7 (0.105 s of game time).
class Walker : public Platform::Component {
public:
    // Keeps a reference, so the manager must live at least as long as its walkers update.
    explicit Walker(SoundManager& sound) : sound(sound) {}
    void Update() override { sound.PlayFootStep(); }
    SoundManager& sound;
};

TEST_F(SoundManagerTest, FootstepsAreThrottledInGameTimeForAllWalkersTogether) {
    struct Case {
        int walkers;
        float timeScale;
        int steps;
    };
    // Forty frames of 0.03 s are 1.2 s. A step on every 4th frame gives 10, the last on frame 40.
    // At half speed a step on every 7th gives 5, on frames 7 to 35. No step comes on the first
    // frame, and the counts put the default interval between 0.09 and 0.105 s. More walkers do not
    // add steps, and at scale 0 no game time passes.
    const Case cases[] = {{1, 1.0f, 10}, {2, 1.0f, 10}, {3, 1.0f, 10}, {2, 0.5f, 5}, {2, 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.walkers << " walkers at time scale " << c.timeScale);
        engine.reset();  // engines nest: the old one must go before the next is made
        engine = std::make_unique<Platform::Engine>();
        backend = &Platform::Audio::UseNullBackend();
        // The fixture's own manager went with the old engine, so its pointer must not be used from
        // here on.
        auto* manager = Create("Sound")->AddComponent<SoundManager>();
        GiveClips(*manager);
        for (int i = 0; i < c.walkers; ++i) Create("Walker")->AddComponent<Walker>(*manager);
        Platform::Time::SetTimeScale(c.timeScale);
        StepFrames(40, 0.03f);
        EXPECT_EQ(Started(),
                  std::vector<std::string>(static_cast<std::size_t>(c.steps), "footstep"));
    }
}

// A manager on an inactive object never wakes, so OnDestroy never runs for
// it; the bus must still let go of it when it goes.
TEST_F(SoundManagerTest, ADestroyedManagerNoLongerListensEvenIfItNeverWoke) {
    for (bool active : {true, false}) {
        Platform::GameObject* object = Create("Sound");
        // Switched off before the component is added, so the manager never gets the chance to
        // wake.
        object->SetActive(active);
        auto* manager = object->AddComponent<SoundManager>();
        manager->Initialize();
        // The count is 1 although the fixture's manager exists too, because listening begins in
        // Initialize and that one was never initialized.
        EXPECT_EQ(EventDispatcher::ListenerCount(EventType::AdsShowing), 1u) << active;
        engine->DestroyImmediate(object);
        StepFrames(1);
        EXPECT_EQ(EventDispatcher::ListenerCount(EventType::AdsShowing), 0u) << active;
        EXPECT_EQ(EventDispatcher::ListenerCount(EventType::AdsClosed), 0u) << active;
        // A listener left behind would be called here on a destroyed manager, so the dispatches
        // back up the counts.
        EventDispatcher::Dispatch(EventType::AdsShowing);
        EventDispatcher::Dispatch(EventType::AdsClosed);
    }
}

TEST_F(SoundManagerTest, AuthoredSourcesAndIntervalAreRead) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the library reads it. "Music" and "Effects" name child objects, whose AudioSource
    // components are then assigned to the fields.
    std::ofstream(scratch.Path() / "SoundManager.json") << R"({
        "name": "SoundManager",
        "components": [ { "type": "SoundManager", "music": "Music", "sfx": "Effects",
                          "footstepInterval": 0.25 } ],
        "children": [
            { "name": "Music", "components": [ { "type": "AudioSource", "loop": true } ] },
            { "name": "Effects", "components": [ { "type": "AudioSource", "volume": 0.5 } ] }
        ]
    })";
    Platform::TemplateLibrary library(scratch.Path());
    Platform::GameObject* root = Platform::Instantiate(*library.Load("SoundManager"));
    auto* manager = root->GetComponent<SoundManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->music, root->Find("Music")->GetComponent<Platform::AudioSource>());
    EXPECT_EQ(manager->sfx, root->Find("Effects")->GetComponent<Platform::AudioSource>());
    EXPECT_FLOAT_EQ(manager->footstepInterval, 0.25f);
    EXPECT_EQ(root->GetComponents<Platform::AudioSource>().size(), 0u);  // none added

    std::ofstream(scratch.Path() / "Bad.json")
        << R"({"name": "Bad", "components": [ { "type": "SoundManager", "footstepInterval": -1 } ]})";
    // A negative interval is refused while the template loads, before any object is made from it.
    EXPECT_THROW(library.Load("Bad"), Platform::TemplateError);
}

}  // namespace
