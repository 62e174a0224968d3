// Remote pacing values: the facade's values as defaults, remote_config.json
// as the remote side, values that cannot be read, and the completion.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "framework/ads/Ads.hpp"
#include "framework/ads/FakeMediation.hpp"
#include "framework/core/MainThreadRunner.hpp"
#include "framework/remote_settings/RemoteConfig.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "support/FrameworkFixture.hpp"

using Platform::LogLevel;
using Vantoril::AdsSystem::Ads;
using Vantoril::RemoteConfig::RemoteConfig;

namespace {

// Each test writes the remote file into a scratch directory, runs one fetch through real frames
// and then reads the values back from the Ads facade, since that is where accepted settings end
// up.
class RemoteConfigTest : public Testing::FrameworkTest {
protected:
    void SetUp() override {
        // Redirected before anything else, so the settings written next and every remote file of a
        // test are looked up in the scratch directory.
        Platform::DataDirectory::SetOverride(scratch.Path());
        // The service's steps take no time here.
        Write("sdk_settings.json", R"({"remote_config": {"fetch_seconds": 0}})");
        FrameworkTest::SetUp();
        // A new facade also returns to its default pacing, a minimum level of 4 and an interval of
        // 60 seconds, which the tests rely on.
        Ads::Reset(std::make_unique<Testing::FakeMediation>());
        RemoteConfig::Reset();
        // Makes sure the runner exists on this thread before a fetch starts working on another
        // one.
        Vantoril::GameCore::MainThreadRunner::Instance();
    }
    void TearDown() override {
        RemoteConfig::Reset();  // its thread stops before the engine's queue goes
        Ads::Reset();
        FrameworkTest::TearDown();
        // Comes last, so whatever runs during the teardown still finds the scratch directory.
        Platform::DataDirectory::ClearOverride();
    }

    void Write(const std::string& name, const std::string& text) {
        // The temporary stream replaces the old content and closes at the end of the statement, so
        // the file is complete before a fetch can read it.
        std::ofstream(scratch.Path() / name) << text;
    }
    // Fetches and runs frames until the completion has run; false if it never did.
    bool FetchAndWait() {
        completions = 0;
        const auto mainThread = std::this_thread::get_id();
        RemoteConfig::Fetch([this, mainThread] {
            ++completions;
            completedOnMain = std::this_thread::get_id() == mainThread;
        });
        // Frames have to run because the completion is delivered on the main thread, and the sleep
        // gives the fetch's thread time to work. The limit of 2000 rounds, at least two seconds,
        // turns a lost completion into a failed test instead of a hang.
        for (int i = 0; i < 2000 && completions == 0; ++i) {
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        StepFrames(5);  // nothing more may come
        // A second completion during the extra frames would make the count 2, so this also fails
        // when it runs more than once.
        return completions == 1;
    }

    Testing::ScratchDirectory scratch;
    int completions = 0;
    bool completedOnMain = false;
};

TEST_F(RemoteConfigTest, WithoutRemoteValuesTheDefaultsStayAndTheLaunchGoesOn) {
    ASSERT_TRUE(FetchAndWait());
    EXPECT_TRUE(completedOnMain);
    EXPECT_EQ(Ads::MinLevel(), 4);
    EXPECT_EQ(Ads::ShowInterval(), 60.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "fs_level, 4"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "fs_interval, 60"));
    // A missing remote file is a normal case and must not be logged as an error.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(RemoteConfigTest, TheFacadesCurrentValuesAreTheDefaults) {
    // Set before the fetch, because the facade's values at that time serve as the defaults.
    Ads::SetMinLevel(9);
    Ads::SetShowInterval(12.5f);
    ASSERT_TRUE(FetchAndWait());
    EXPECT_EQ(Ads::MinLevel(), 9);
    EXPECT_EQ(Ads::ShowInterval(), 12.5f);
}

TEST_F(RemoteConfigTest, ARemoteIntervalReplacesTheFacadesInterval) {
    // A whole number is accepted for the interval, and the key left out keeps its default.
    Write("remote_config.json", R"({"fs_interval": 45})");
    ASSERT_TRUE(FetchAndWait());
    EXPECT_EQ(Ads::ShowInterval(), 45.0f);
    EXPECT_EQ(Ads::MinLevel(), 4);
}

TEST_F(RemoteConfigTest, RemoteLevelValuesAreTakenOrRefused) {
    struct Case {
        const char* json;
        int expected;  // the facade's MinLevel afterwards
        bool refused;
    };
    // A quoted whole number is accepted, but a fraction, a word or a boolean is not. The 4 in the
    // refused rows is the default; 4.5 cut to an integer would give the same, so the logged error
    // is what shows the refusal. 4294967297 is 2^32 + 1, whose low 32 bits are 1.
    const Case cases[] = {
        {"0", 0, false},      {"7", 7, false},   {"\"5\"", 5, false},      {"4.5", 4, true},
        {"\"abc\"", 4, true}, {"true", 4, true}, {"4294967297", 1, false},  // the low 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Without a new facade, the value taken in one case would become the default of the next:
        // after "5", a refused value would leave 5 and not 4.
        Ads::Reset(std::make_unique<Testing::FakeMediation>());
        log.Clear();
        Write("remote_config.json",
              std::string(R"({"fs_interval": 30.5, "fs_level": )") + c.json + "}");
        ASSERT_TRUE(FetchAndWait());
        EXPECT_EQ(Ads::MinLevel(), c.expected);
        // The other key is applied either way.
        EXPECT_EQ(Ads::ShowInterval(), 30.5f);
        const auto errors = log.Texts(LogLevel::Error);
        if (c.refused) {
            ASSERT_EQ(errors.size(), 1u);
            // Searching backwards from position 0 can only match at the start, so this tests for a
            // prefix.
            EXPECT_EQ(errors[0].rfind("Remote setting \"fs_level\" is ", 0), 0u) << errors[0];
            EXPECT_NE(errors[0].find("not an integer"), std::string::npos) << errors[0];
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }
}

// An interval of NaN or beyond a float compares false with every elapsed
// time, which would switch the pacing off for good.
TEST_F(RemoteConfigTest, AnIntervalThatIsNoFiniteNumberIsRefused) {
    // JSON has no literals for NaN and infinity, so they come as strings. 1e300 is a valid number
    // and fits a double, but lies far beyond the largest float, about 3.4e38.
    const char* cases[] = {R"("nan")", R"("inf")", R"("-inf")", "1e300"};
    for (const char* value : cases) {
        SCOPED_TRACE(value);
        Ads::Reset(std::make_unique<Testing::FakeMediation>());
        log.Clear();
        Write("remote_config.json",
              std::string(R"({"fs_level": 2, "fs_interval": )") + value + "}");
        ASSERT_TRUE(FetchAndWait());
        EXPECT_EQ(Ads::ShowInterval(), 60.0f);
        EXPECT_EQ(Ads::MinLevel(), 2) << "the other key is applied either way";
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Remote setting \"fs_interval\" is ", 0), 0u) << errors[0];
    }
}

TEST_F(RemoteConfigTest, ALevelOfZeroOpensInterstitialsFromTheFirstLevel) {
    Write("remote_config.json", R"({"fs_level": 0})");
    ASSERT_TRUE(FetchAndWait());
    auto adapter = std::make_unique<Testing::FakeMediation>();
    adapter->interstitialReady = true;
    // Read before the facade is replaced, since the new one starts again from the default of 4 and
    // has to be given the fetched value.
    const std::int32_t minLevel = Ads::MinLevel();
    Ads::Reset(std::move(adapter));
    Ads::SetMinLevel(minLevel);
    // 244 frames of a quarter second make 61 seconds, just past the default interval of 60, so the
    // interval cannot be what holds the ad back.
    StepFrames(61 * 4, 0.25f);
    EXPECT_TRUE(Ads::IsInterstitialAvailable(0, nullptr));
}

TEST_F(RemoteConfigTest, AMalformedFileIsNamedAndTheDefaultsStayInForce) {
    // The text breaks off after a readable fs_level of 2. Nothing of a malformed file is applied,
    // so the minimum stays 4.
    Write("remote_config.json", R"({"fs_level": 2,)");
    ASSERT_TRUE(FetchAndWait());
    EXPECT_EQ(Ads::MinLevel(), 4);
    EXPECT_EQ(Ads::ShowInterval(), 60.0f);
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    const std::string file = (scratch.Path() / "remote_config.json").string();
    EXPECT_EQ(errors[0].rfind("Remote settings " + file + " is malformed: ", 0), 0u) << errors[0];
}

}  // namespace
