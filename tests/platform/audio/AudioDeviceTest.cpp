// Opening the sound device: without one the game carries on silent after a
// single warning; with SDL's dummy driver the mixer path plays for real.
#include "platform/audio/Audio.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/audio/AudioClips.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/log/Log.hpp"
#include "support/EngineFixture.hpp"

using namespace Platform;

namespace {

class AudioDeviceTest : public Testing::EngineTest {
protected:
    // The driver name is saved before a test changes it, and the device is closed so that the
    // test's own OpenDevice call meets the driver it chose.
    void SetUp() override {
        EngineTest::SetUp();
        if (const char* driver = std::getenv("SDL_AUDIODRIVER")) savedDriver = driver;
        Audio::Close();
    }
    // The engine goes first, while the backend its sources play on is still in place; only then is
    // the device closed.
    void TearDown() override {
        EngineTest::TearDown();
        Audio::Close();
        // A variable that was unset at the start is removed again, not left behind as an empty
        // string.
        if (savedDriver)
            ::setenv("SDL_AUDIODRIVER", savedDriver->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }
    static void UseDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }

    // Holds no value when the variable was unset before the test.
    std::optional<std::string> savedDriver;
};

TEST_F(AudioDeviceTest, WithoutADeviceTheGameCarriesOnSilentAfterOneWarning) {
    UseDriver("lurkwood-no-such-driver");
    EXPECT_FALSE(Audio::OpenDevice());
    EXPECT_FALSE(Audio::OpenDevice());  // asks once, answers the same after

    // Two failed opens have left one line, so the second call did not warn again.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    ASSERT_FALSE(Audio::DeviceError().empty());
    EXPECT_NE(log.Lines()[0].text.find(Audio::DeviceError()), std::string::npos);
    EXPECT_NE(Audio::DeviceError().find("lurkwood-no-such-driver"), std::string::npos);

    // Playing on the silent backend still keeps its books: the source reports playing and the
    // start lands in the history.
    auto* source = Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(AudioClips::Synthesize(AudioClips::kButtonClick));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The cast proves which backend is in use and gives access to its history.
    auto* silent = dynamic_cast<NullAudioBackend*>(&Audio::Backend());
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(Audio::DeviceOpen());
    ASSERT_EQ(silent->History().size(), 1u);
    EXPECT_EQ(silent->History()[0].clip, AudioClips::kButtonClick);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AudioDeviceTest, TheDummyDriverPlaysEveryBuiltInClipThroughTheMixer) {
    UseDriver("dummy");
    ASSERT_TRUE(Audio::OpenDevice()) << Audio::DeviceError();
    EXPECT_EQ(Audio::Backend().Name(), "sdl");
    EXPECT_TRUE(log.Lines().empty());

    auto* music = Create("music")->AddComponent<AudioSource>();
    music->SetClip(AudioClips::Synthesize(AudioClips::kBackgroundMusic));
    music->SetLoop(true);
    music->Play();
    auto* sfx = Create("sfx")->AddComponent<AudioSource>();
    for (std::string_view name : AudioClips::Names()) {
        const auto clip = AudioClips::Synthesize(name);
        // Each clip is played twice: here straight on the backend, where an id of 0 would mean no
        // voice was given, and below through a source.
        const VoiceId voice = Audio::Backend().Start({clip, false, true, {}});
        EXPECT_NE(voice, 0u) << name;
        sfx->PlayOneShot(clip);
    }
    EXPECT_TRUE(music->IsPlaying());
    music->SetMuted(true);  // keeps playing, silently
    EXPECT_TRUE(music->IsPlaying());
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());

    // Closing puts the silent backend back, so Backend() can still be called afterwards.
    Audio::Close();
    EXPECT_EQ(Audio::Backend().Name(), "null");
    EXPECT_FALSE(Audio::DeviceOpen());
}

}  // namespace
