// The build's settings file: the application key and the thirteen tokens,
// checked without their values ever reaching the log.
#include "platform/sdk/BuildSettings.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/files/ScratchDirectory.hpp"
#include "platform/log/Log.hpp"

using Platform::BuildSettings;
using Platform::LogLevel;

namespace {

// The real asset file, found through a directory the build passes in as a macro, so a bad edit to
// the shipped settings fails here.
const std::string kShipped = std::string(LURKWOOD_ASSET_DIR) + "/" + BuildSettings::kFileName;

TEST(BuildSettingsTest, TheShippedFileHoldsTheKeyAndEveryToken) {
    Platform::LogCapture log;
    const auto settings = BuildSettings::LoadFile(kShipped);
    // Nothing may be logged at any level: a correct file loads without a word.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(settings.AdNetworkAppKey(), "7bf29e4f1");
    const std::pair<const char*, const char*> tokens[] = {
        {"tutorial_0_complete", "t3kqvb"}, {"level_1_win", "m2hwxr"},  {"level_3_win", "c4fjut"},
        {"level_5_win", "z6pled"},         {"level_10_win", "q8rtas"}, {"ad_imp_rw_1", "h5vnok"},
        {"ad_imp_rw_3", "u7ximc"},         {"ad_imp_rw_5", "b2wqef"},  {"ad_imp_rw_10", "k9sdul"},
        {"ad_imp_is_1", "f3ymgh"},         {"ad_imp_is_3", "x4olpt"},  {"ad_imp_is_5", "e6bvrn"},
        {"ad_imp_is_10", "w5cajd"},
    };
    // The loop below would not notice an extra token in the file; the count does. The loop in turn
    // finds a token that is absent or stored under the wrong name.
    EXPECT_EQ(settings.AttributionTokenCount(), std::size(tokens));
    for (const auto& [name, token] : tokens) EXPECT_EQ(settings.AttributionToken(name), token);
}

TEST(BuildSettingsTest, MalformedValuesAreNamedButNeverShown) {
    Testing::ScratchDirectory scratch;
    const auto file = scratch.Path() / BuildSettings::kFileName;
    // SECRETKEY has the right length of nine but is in capitals, and "tok1" is too short for a
    // token. The token next to it is well formed.
    std::ofstream(file) << R"({"ad_network": {"app_key": "SECRETKEY"},
        "attribution_tokens": {"level_1_win": "tok1", "level_3_win": "c4fjut"}})";
    Platform::LogCapture log;
    const auto settings = BuildSettings::LoadFile(file);
    // A rejected value reads as empty, just like one that was never there. Each value is judged by
    // itself, so the good token survives its bad neighbour.
    EXPECT_EQ(settings.AdNetworkAppKey(), "");
    EXPECT_EQ(settings.AttributionToken("level_1_win"), "");
    EXPECT_EQ(settings.AttributionToken("level_3_win"), "c4fjut");
    const auto errors = log.Texts(LogLevel::Error);
    // One error per bad value, the key's first and the token's second; the checks below rely on
    // that order.
    ASSERT_EQ(errors.size(), 2u);
    // The message gives the path of the entry and the rule it broke, enough to mend the file
    // without repeating the value.
    EXPECT_NE(errors[0].find("\"ad_network.app_key\" must be 9 lowercase letters or digits"),
              std::string::npos);
    EXPECT_NE(errors[1].find("\"attribution_tokens.level_1_win\""), std::string::npos);
    for (const auto& line : errors) {
        EXPECT_EQ(line.find("SECRETKEY"), std::string::npos);
        EXPECT_EQ(line.find("tok1"), std::string::npos);
    }
}

TEST(BuildSettingsTest, AMissingFileIsNamedAndLeavesEverythingEmpty) {
    Platform::LogCapture log;
    // A missing file does not throw: the caller gets empty settings, and the error names the path
    // that was tried.
    const auto settings = BuildSettings::LoadFile("/nonexistent/build_settings.json");
    EXPECT_EQ(settings.AdNetworkAppKey(), "");
    EXPECT_EQ(settings.AttributionTokenCount(), 0u);
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("/nonexistent/build_settings.json"),
              std::string::npos);
}

}  // namespace

namespace {

// The parser quotes what it read; here that would be the key.
TEST(BuildSettingsTest, AMalformedFileSaysWhereButNeverWhat) {
    Testing::ScratchDirectory scratch;
    const auto file = scratch.Path() / BuildSettings::kFileName;
    // Each text makes the parser stop in a different place with the key in or near what it has
    // just read. The last is valid in form, but 1e999 is beyond the range of a double, so it fails
    // on the number's size and not on syntax.
    const std::pair<const char*, const char*> cases[] = {
        {"a broken literal", "{\"ad_network\": {\"app_key\": SECRETKEY}}"},
        {"a key without quotes", "{\"ad_network\": {SECRETKEY: 1}}"},
        {"an unterminated text", "{\"ad_network\": {\"app_key\": \"SECRETKEY"},
        {"a huge number next to the key", "{\"app_key\": \"SECRETKEY\", \"x\": 1e999}"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Truncating removes the previous case's text. The temporary stream closes at the end of
        // the statement, so the whole text is on disk before it is loaded.
        std::ofstream(file, std::ios::trunc) << text;
        // A new capture for each case, so that the count of one error below is for this text
        // alone.
        Platform::LogCapture log;
        const auto settings = BuildSettings::LoadFile(file);
        EXPECT_EQ(settings.AdNetworkAppKey(), "");
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // Only the start is fixed, up to "malformed JSON"; what follows may vary from case to case
        // as long as it passes the two checks below.
        EXPECT_EQ(
            errors[0].rfind("Cannot read build settings " + file.string() + ": malformed JSON", 0),
            0u)
            << errors[0];
        // Searches for a part of the key, so that a message quoting only its beginning is caught
        // as well.
        EXPECT_EQ(errors[0].find("SECRET"), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find("1e999"), std::string::npos) << errors[0];
    }
}

}  // namespace
