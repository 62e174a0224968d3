// sdk_settings.json: defaults that keep the game playable, every value read,
// and errors that name the file and the setting.
#include "platform/sdk/SdkSettings.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/files/DataDirectory.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "platform/log/Log.hpp"

using Platform::LogLevel;
using Platform::SdkSettings;

namespace {

// The log is captured from the fixture's construction on, so a test can also claim that loading
// was silent.
class SdkSettingsTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& text) {
        // The path is handed back so that a test can pass it straight to LoadFile, without
        // overriding the data directory, and look for it in the messages.
        const auto file = scratch.Path() / SdkSettings::kFileName;
        std::ofstream(file) << text;
        return file;
    }
    Testing::ScratchDirectory scratch;
    Platform::LogCapture log;
};

TEST_F(SdkSettingsTest, WithoutAFileTheDefaultsKeepTheGamePlayable) {
    // Load takes no path and finds its file through the data directory, so this test needs the
    // override. It is cleared before the checks, so none of them can leave it set.
    Platform::DataDirectory::SetOverride(scratch.Path());
    const SdkSettings settings = SdkSettings::Load();
    Platform::DataDirectory::ClearOverride();
    EXPECT_DOUBLE_EQ(settings.ads.fillProbability, 0.9);
    EXPECT_DOUBLE_EQ(settings.ads.loadDelaySeconds, 0.5);
    EXPECT_DOUBLE_EQ(settings.ads.headlessCloseSeconds, 2.0);
    EXPECT_TRUE(settings.ads.autoClose);
    // A missing file is a normal state and is not logged.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SdkSettingsTest, EveryValueIsRead) {
    // The ads values checked in both tests differ from their defaults (0.25 against 0.9, 0 against
    // 0.5, 3 against 2), so a setting that was skipped would show. The delay of 0 also shows that
    // the lower bound itself is allowed.
    const auto settings = SdkSettings::LoadFile(Write(R"({
        "ads": {"fill_probability": 0.25, "load_delay_seconds": 0, "headless_close_seconds": 3,
                "rewarded_watch_seconds": 0.5, "seed": 99},
        "analytics": {"dependency_check_seconds": 0.01, "social_initialize_seconds": 0.02},
        "remote_config": {"fetch_seconds": 0.03}})"));
    EXPECT_DOUBLE_EQ(settings.ads.fillProbability, 0.25);
    EXPECT_DOUBLE_EQ(settings.ads.loadDelaySeconds, 0);
    EXPECT_DOUBLE_EQ(settings.ads.headlessCloseSeconds, 3);
    EXPECT_DOUBLE_EQ(settings.ads.rewardedWatchSeconds, 0.5);
    EXPECT_EQ(settings.ads.seed, 99u);
    EXPECT_DOUBLE_EQ(settings.analytics.dependencyCheckSeconds, 0.01);
    EXPECT_DOUBLE_EQ(settings.analytics.socialInitializeSeconds, 0.02);
    EXPECT_DOUBLE_EQ(settings.remoteConfig.fetchSeconds, 0.03);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SdkSettingsTest, ABadValueIsNamedAndOnlyThatSettingFallsBack) {
    struct Case {
        const char* ads;
        const char* error;
    };
    const Case cases[] = {
        {R"("fill_probability": 1.5)", "\"ads.fill_probability\" must be a number from 0 to 1"},
        {R"("fill_probability": "high")", "\"ads.fill_probability\" must be a number"},
        {R"("load_delay_seconds": -1)", "\"ads.load_delay_seconds\" must be a number from 0"},
        {R"("seed": -3)", "\"ads.seed\" must be a non-negative integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ads);
        // The capture is shared by all rounds, so without this the count of one error would fail
        // from the second case on.
        log.Clear();
        // The bad setting is spliced in after a good one, giving for example {"ads":
        // {"headless_close_seconds": 4, "seed": -3}}.
        const auto file =
            Write(std::string(R"({"ads": {"headless_close_seconds": 4, )") + c.ads + "}}");
        const auto settings = SdkSettings::LoadFile(file);
        EXPECT_DOUBLE_EQ(settings.ads.headlessCloseSeconds, 4);  // the good one is kept
        // An out-of-range value is replaced by the default, not clamped: 1.5 gives 0.9 rather than
        // 1, and a delay of -1 gives 0.5 rather than 0.
        EXPECT_DOUBLE_EQ(settings.ads.fillProbability, 0.9);
        EXPECT_DOUBLE_EQ(settings.ads.loadDelaySeconds, 0.5);
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST_F(SdkSettingsTest, AMalformedFileIsNamedAndEveryDefaultStays) {
    // The closing braces are missing. The 0.1 stands before the break, yet the default of 0.9
    // stays, so nothing is taken from a file that does not parse as a whole.
    const auto file = Write(R"({"ads": {"fill_probability": 0.1)");
    const auto settings = SdkSettings::LoadFile(file);
    EXPECT_DOUBLE_EQ(settings.ads.fillProbability, 0.9);
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Cannot read SDK settings " + file.string() + ": ", 0), 0u)
        << errors[0];
}

TEST_F(SdkSettingsTest, AnUnknownNameIsAWarning) {
    // The name is misspelt on purpose. The warning must quote it with its section, as the author
    // wrote it.
    SdkSettings::LoadFile(Write(R"({"ads": {"fill_probabilty": 0.1}})"));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("\"ads.fill_probabilty\""), std::string::npos);
}

}  // namespace
