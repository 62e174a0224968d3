// Input scripts: what a valid one means, and every malformed one refused with
// a message that names the file, the event and the field.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/session/InputScript.hpp"

namespace GameSessionTests {
namespace {

using Lurkwood::Session::InputScript;
using Lurkwood::Session::InputScriptError;

// Gives back the message of the refusal, or an empty string when the script is accepted. Only
// InputScriptError is caught, so text that is not JSON at all escapes as the parser's own
// exception and fails the test; cases passed here must be well-formed JSON. The name "replay.json"
// is no file on disk, just the label that messages are expected to start with.
std::string ParseError(const std::string& text) {
    try {
        InputScript::Parse(nlohmann::json::parse(text), "replay.json");
    } catch (const InputScriptError& e) {
        return e.what();
    }
    return "";
}

// Two of the three events share t = 1.5, the press written before the joystick, and must come back
// in that order. Sorting that shuffled equal times would swap events 1 and 2.
TEST(InputScriptTest, ReadsJoystickAndPressEventsInFileOrderAtEqualTimes) {
    const auto script = InputScript::Parse(nlohmann::json::parse(R"({"events": [
        {"t": 0, "joystick": [-1, 0.5]}, {"t": 1.5, "press": "done"},
        {"t": 1.5, "joystick": [0, 0]}]})"),
                                           "replay.json");
    const auto& events = script.Events();
    ASSERT_EQ(events.size(), 3u);
    ASSERT_TRUE(events[0].joystick);
    EXPECT_FLOAT_EQ(events[0].joystick->x, -1);
    EXPECT_FLOAT_EQ(events[0].joystick->y, 0.5f);
    // An event carries one kind of input, and the kinds not used stay blank: no value for the
    // joystick, an empty string for the press.
    EXPECT_FALSE(events[1].joystick);
    EXPECT_EQ(events[1].press, "done");
    EXPECT_DOUBLE_EQ(events[1].t, 1.5);
    ASSERT_TRUE(events[2].joystick);
    EXPECT_TRUE(events[2].press.empty());
}

// A replay has to feed the game the very numbers that were recorded, so nothing may be lost
// between float, decimal text and float again.
TEST(InputScriptTest, ARecordedScriptReadsBackToTheBit) {
    // Values no short decimal gives exactly: a frame of a measured length
    // and a direction from a stick.
    const InputScript recorded({{0, Platform::Vector2(0.0264726933f, 0.999649644f), "", ""},
                                {0.0171234, std::nullopt, "done", ""}},
                               {1.0f / 60.0f, 0.0171234f, 0.1f / 3.0f},
                               // Above 2^53: a seed read as a double would come back changed.
                               18446744073709551557ull);
    // Going through dump() and a fresh parse takes the numbers through their written text, as a
    // saved file would; handing the json object straight to Parse would skip that step.
    const auto back = InputScript::Parse(nlohmann::json::parse(recorded.ToJson().dump()), "x");
    ASSERT_EQ(back.FrameTimes().size(), 3u);
    // Plain equality on purpose: EXPECT_FLOAT_EQ lets values up to 4 representable steps apart
    // pass, which would hide a lost bit.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(back.FrameTimes()[i], recorded.FrameTimes()[i]);
    ASSERT_EQ(back.Events().size(), 2u);
    EXPECT_EQ(*back.Events()[0].joystick, *recorded.Events()[0].joystick);
    EXPECT_EQ(back.Events()[1].t, recorded.Events()[1].t);
    EXPECT_EQ(back.Events()[1].press, "done");
    // The seed is 2^64 - 59. The nearest double is 2^64 itself, which no longer fits in 64 bits,
    // so a match shows that the seed stayed an integer all the way.
    EXPECT_EQ(back.Seed(), recorded.Seed());
}

// What a window play with the advertising network adds: its launch's
// frames, what the network told the game and how the play ended.
TEST(InputScriptTest, ARecordedPlayWithItsAdvertisingReadsBackWhole) {
    // The event's values are its time, joystick, press and click; this one is a click at 1.5 s
    // with the other two kinds left blank.
    InputScript recorded({{1.5, std::nullopt, "", "NextBtn"}}, {0.0171234f}, 7);
    recorded.SetBootFrameTimes({0.1f / 3.0f, 0.0166f});
    // One list holds both what the network announced and what the game asked it, each entry with
    // its frame, name, error text and answer. Frames may repeat but not go back: 3, 4, 9, 9, 12 is
    // accepted, with two questions on frame 9. A question answered false has to keep that answer
    // as surely as one answered true.
    const Vantoril::AdsSystem::AdTimeline ads = {
        {3, "BannerLoaded", "", false},
        {4, "InterstitialFailedToLoad", "code 509: No fill", false},
        {9, "IsRewardedAvailable", "", true},
        {9, "IsInterstitialAvailable", "", false},
        {12, "RewardedUserEarnedReward", "", false}};
    recorded.SetAds(ads);
    recorded.SetEndsWithQuit(true);
    const auto back = InputScript::Parse(nlohmann::json::parse(recorded.ToJson().dump()), "x");
    EXPECT_EQ(back.BootFrameTimes(), recorded.BootFrameTimes());
    // Stops the test here when the timeline is absent, since the next line dereferences it.
    ASSERT_TRUE(back.Ads());
    EXPECT_EQ(*back.Ads(), ads);
    EXPECT_TRUE(back.EndsWithQuit());
    ASSERT_EQ(back.Events().size(), 1u);
    EXPECT_EQ(back.Events()[0].click, "NextBtn");

    // A play without a network has no timeline, which differs from an empty one.
    const auto plain = InputScript::Parse(nlohmann::json::parse(R"({"events": []})"), "x");
    // No "ads" key leaves the timeline without a value, while "ads": [] gives one with no entries.
    // Code that asks only whether the timeline is empty would mix up the two.
    EXPECT_FALSE(plain.Ads());
    EXPECT_FALSE(plain.EndsWithQuit());
    const auto quiet =
        InputScript::Parse(nlohmann::json::parse(R"({"events": [], "ads": []})"), "x");
    ASSERT_TRUE(quiet.Ads());
    EXPECT_TRUE(quiet.Ads()->empty());
}

// Delayed returns a new script and leaves its source as it was. How it waits depends on the
// source: without frame times the events move by the exact delay, with them by whole frames, and a
// script with an advertising timeline is refused.
TEST(InputScriptTest, ADelayedPlayWaitsFirstAndARecordingKeepsItsFramesWithItsEvents) {
    const std::vector<Lurkwood::Session::ScriptEvent> events{{0, Platform::Vector2(1, 0), "", ""},
                                                             {0.5, std::nullopt, "done", ""}};
    const InputScript plain(events);
    // With no frame times the shift is exact: 0 becomes 0.25 and 0.5 becomes 0.75.
    const auto later = plain.Delayed(0.25);
    ASSERT_EQ(later.Events().size(), 2u);
    EXPECT_DOUBLE_EQ(later.Events()[0].t, 0.25);
    EXPECT_EQ(*later.Events()[0].joystick, Platform::Vector2(1, 0));
    EXPECT_DOUBLE_EQ(later.Events()[1].t, 0.75);
    EXPECT_EQ(later.Events()[1].press, "done");
    EXPECT_TRUE(later.FrameTimes().empty()) << "no track to keep in step";

    // A recording's frames were measured with its events: the wait goes in
    // front as whole headless frames, and the events move by exactly those.
    const float frame = 1.0f / 60.0f;
    const InputScript recorded(events, {0.0171234f, 0.02f}, 7);
    // At 1/60 s a frame, 0.26 s is 15.6 frames, so 16 go in front and the real wait is about
    // 0.2667 s. The recording's own two frames follow them, at indices 16 and 17.
    const auto replay = recorded.Delayed(0.26);
    ASSERT_EQ(replay.FrameTimes().size(), 16u + 2u);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(replay.FrameTimes()[i], frame) << i;
    EXPECT_EQ(replay.FrameTimes()[16], 0.0171234f);
    EXPECT_EQ(replay.FrameTimes()[17], 0.02f);
    // The first event lands on the end of the added frames, not on the requested 0.26. The product
    // is taken in double from the float frame length, as a sum of the stored frames would be; 16.0
    // / 60.0 differs from it by more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(replay.Events()[0].t, 16.0 * frame);
    EXPECT_DOUBLE_EQ(replay.Events()[1].t, 0.5 + 16.0 * frame);
    EXPECT_EQ(replay.Seed(), recorded.Seed());

    // The timeline's entries are tied to frame numbers, and Delayed throws for such a script
    // instead of returning one with a wait in front.
    InputScript withAds(events, {0.02f}, 7);
    withAds.SetAds({{3, "BannerLoaded", "", false}});
    EXPECT_THROW(withAds.Delayed(0.25), InputScriptError);
}

// What a script does not have is left out of its JSON altogether, not written as an empty array or
// a zero, so reading it back again finds it absent too.
TEST(InputScriptTest, AScriptWithoutFrameTimesHasNone) {
    const auto script = InputScript::Parse(nlohmann::json::parse(R"({"events": []})"), "x");
    EXPECT_TRUE(script.FrameTimes().empty());
    EXPECT_FALSE(script.ToJson().contains("frameTimes"));
    EXPECT_FALSE(script.Seed());
    EXPECT_FALSE(script.ToJson().contains("seed"));
}

// Unlike a press, whose name is checked against known buttons (the table below has "jump"
// refused), a click takes any text that is not empty, spaces included.
TEST(InputScriptTest, AClickNamesAnyButtonWithoutAListOfKnownOnes) {
    const auto script = InputScript::Parse(
        nlohmann::json::parse(R"({"events": [{"t": 2, "click": "Level 07"}]})"), "replay.json");
    ASSERT_EQ(script.Events().size(), 1u);
    EXPECT_EQ(script.Events()[0].click, "Level 07");
    EXPECT_TRUE(script.Events()[0].press.empty());
    EXPECT_FALSE(script.Events()[0].joystick);
    // Written out and read again, the click must not turn into a press or lose its name.
    const auto back = InputScript::Parse(nlohmann::json::parse(script.ToJson().dump()), "x");
    ASSERT_EQ(back.Events().size(), 1u);
    EXPECT_EQ(back.Events()[0].click, "Level 07") << "written back as the click it was";
}

// An empty list is valid, but the "events" key itself is required: the NoEvents case below has {}
// refused.
TEST(InputScriptTest, AnEmptyEventListIsAScriptThatDoesNothing) {
    EXPECT_TRUE(
        InputScript::Parse(nlohmann::json::parse(R"({"events": []})"), "x").Events().empty());
}

// One script to be refused. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores. The text must parse as JSON, because the fault under
// test lies in its meaning.
struct MalformedCase {
    const char* name;
    const char* text;
    std::vector<std::string> mentions;  // every one must be in the message
};

// Positions in the messages count from 0: in EventNotObject the second entry is the bad one and is
// reported as "event 1". Keys are expected in double quotes and refused values in single ones, as
// with "press" and 'jump'. Frame times must be above 0 and at most 1, so 2.5 fails as "frame 2". A
// new rule in the parser wants its own row here.
const MalformedCase kMalformed[] = {
    {"NotAnObject", R"([1, 2])", {"replay.json", "object"}},
    {"NoEvents", R"({})", {"replay.json", "\"events\""}},
    {"EventsNotArray", R"({"events": {"t": 0}})", {"\"events\"", "array"}},
    {"UnknownTopLevelKey", R"({"events": [], "speed": 2})", {"unknown key", "\"speed\""}},
    {"EventNotObject", R"({"events": [{"t": 0, "press": "done"}, 3]})", {"event 1", "object"}},
    {"MissingTime", R"({"events": [{"press": "done"}]})", {"event 0", "\"t\"", "missing"}},
    {"TimeNotNumber", R"({"events": [{"t": "0", "press": "done"}]})", {"event 0", "\"t\""}},
    {"NegativeTime", R"({"events": [{"t": -0.5, "press": "done"}]})", {"event 0", "\"t\"", "0"}},
    {"NeitherKind", R"({"events": [{"t": 0}]})", {"event 0", "exactly one"}},
    {"BothKinds",
     R"({"events": [{"t": 0, "press": "done", "joystick": [0, 1]}]})",
     {"event 0", "exactly one"}},
    {"UnknownEventKey",
     R"({"events": [{"t": 0, "press": "done"}, {"t": 1, "press": "done", "hold": 2}]})",
     {"event 1", "\"hold\"", "unknown key"}},
    {"JoystickOneAxis", R"({"events": [{"t": 0, "joystick": [1]}]})", {"event 0", "\"joystick\""}},
    {"JoystickThreeAxes",
     R"({"events": [{"t": 0, "joystick": [1, 0, 0]}]})",
     {"event 0", "\"joystick\""}},
    {"JoystickNotNumbers",
     R"({"events": [{"t": 0, "joystick": ["up", 0]}]})",
     {"event 0", "\"joystick\"", "x"}},
    {"JoystickOutOfRange",
     R"({"events": [{"t": 0, "joystick": [0, 1.5]}]})",
     {"event 0", "\"joystick\"", "y", "-1 to 1"}},
    {"JoystickNull", R"({"events": [{"t": 0, "joystick": null}]})", {"event 0", "\"joystick\""}},
    {"PressEmpty", R"({"events": [{"t": 0, "press": ""}]})", {"event 0", "\"press\""}},
    {"PressNotString", R"({"events": [{"t": 0, "press": 1}]})", {"event 0", "\"press\""}},
    {"PressUnknownButton",
     R"({"events": [{"t": 0, "press": "jump"}]})",
     {"event 0", "\"press\"", "'jump'", "done"}},
    {"ClickEmpty", R"({"events": [{"t": 0, "click": ""}]})", {"event 0", "\"click\""}},
    {"ClickNotString", R"({"events": [{"t": 0, "click": ["NextBtn"]}]})", {"event 0", "\"click\""}},
    {"ClickAndPress",
     R"({"events": [{"t": 0, "click": "NextBtn", "press": "done"}]})",
     {"event 0", "exactly one"}},
    {"OutOfOrder",
     R"({"events": [{"t": 0, "press": "done"}, {"t": 2, "press": "done"}, {"t": 1, "press": "done"}]})",
     {"event 2", "\"t\"", "order"}},
    {"FrameTimesNotArray", R"({"frameTimes": 0.016, "events": []})", {"\"frameTimes\"", "array"}},
    {"FrameTimeZero",
     R"({"frameTimes": [0.016, 0], "events": []})",
     {"\"frameTimes\"", "frame 1", "above 0"}},
    {"FrameTimeNegative", R"({"frameTimes": [-0.016], "events": []})", {"frame 0", "above 0"}},
    {"FrameTimeTooLong",
     R"({"frameTimes": [0.016, 0.016, 2.5], "events": []})",
     {"frame 2", "at most 1"}},
    {"FrameTimeNotNumber", R"({"frameTimes": ["0.016"], "events": []})", {"frame 0", "seconds"}},
    {"SeedNegative", R"({"seed": -1, "events": []})", {"\"seed\"", "whole number"}},
    {"SeedFraction", R"({"seed": 2.5, "events": []})", {"\"seed\"", "whole number"}},
    {"SeedText", R"({"seed": "7", "events": []})", {"\"seed\"", "whole number"}},
    {"BootFrameTimeZero",
     R"({"bootFrameTimes": [0.016, 0], "events": []})",
     {"\"bootFrameTimes\"", "frame 1", "above 0"}},
    {"EndsWithQuitNotBool", R"({"endsWithQuit": 1, "events": []})", {"\"endsWithQuit\""}},
    {"AdsNotArray", R"({"ads": {}, "events": []})", {"\"ads\"", "array"}},
    {"AdWithoutFrame",
     R"({"ads": [{"event": "BannerLoaded"}], "events": []})",
     {"\"ads\"", "entry 0", "\"frame\""}},
    {"AdFrameNegative",
     R"({"ads": [{"frame": -1, "event": "BannerLoaded"}], "events": []})",
     {"entry 0", "\"frame\"", "whole number"}},
    {"AdFramesOutOfOrder",
     R"({"ads": [{"frame": 5, "event": "BannerLoaded"}, {"frame": 4, "event": "BannerLoaded"}],
         "events": []})",
     {"entry 1", "\"frame\"", "before"}},
    {"AdUnknownEvent",
     R"({"ads": [{"frame": 1, "event": "BannerExploded"}], "events": []})",
     {"entry 0", "'BannerExploded'"}},
    {"AdEventAndQuestion",
     R"({"ads": [{"frame": 1, "event": "BannerLoaded", "asked": "IsRewardedAvailable"}],
         "events": []})",
     {"entry 0", "exactly one"}},
    {"AdQuestionWithoutAnswer",
     R"({"ads": [{"frame": 1, "asked": "IsRewardedAvailable"}], "events": []})",
     {"entry 0", "\"answer\""}},
    {"AdUnknownQuestion",
     R"({"ads": [{"frame": 1, "asked": "IsBannerAvailable", "answer": true}], "events": []})",
     {"entry 0", "\"asked\""}},
    {"AdFailureWithoutError",
     R"({"ads": [{"frame": 1, "event": "RewardedFailedToShow"}], "events": []})",
     {"entry 0", "\"error\""}},
    {"AdErrorOnASuccess",
     R"({"ads": [{"frame": 1, "event": "BannerLoaded", "error": "x"}], "events": []})",
     {"entry 0", "\"error\""}},
    {"AdUnknownKey",
     R"({"ads": [{"frame": 1, "event": "BannerLoaded", "at": 2}], "events": []})",
     {"entry 0", "\"at\"", "unknown key"}},
};

class MalformedScriptTest : public ::testing::TestWithParam<MalformedCase> {};

// Checks fragments instead of the whole sentence, so the wording can change as long as the file,
// the place and the field are still named.
TEST_P(MalformedScriptTest, IsRefusedNamingWhatIsWrong) {
    const std::string message = ParseError(GetParam().text);
    // An empty message means that Parse threw nothing; stopping here reports that once instead of
    // once for each missing fragment.
    ASSERT_FALSE(message.empty()) << "accepted";
    EXPECT_TRUE(message.starts_with("replay.json")) << message;
    for (const auto& mention : GetParam().mentions)
        EXPECT_NE(message.find(mention), std::string::npos) << message << "\nlacks: " << mention;
}

// Names each test after its case, so a failure shows which script was accepted or badly described.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedScriptTest, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives file tests a scratch directory of their own. The process id in its name keeps test
// processes running side by side apart, and tests within one process reuse the path after TearDown
// has removed it.
class InputScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("lurkwood-script-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw on a failed removal, so cleaning up
        // cannot fail a test that passed.
        std::filesystem::remove_all(dir, ec);
    }
    // The counterpart of ParseError for a file on disk: empty when the file loads, else the
    // message. Any other exception type escapes and fails the test, which is how a parser error
    // that was not translated would show up.
    std::string LoadError(const std::filesystem::path& file) {
        try {
            InputScript::Load(file);
        } catch (const InputScriptError& e) {
            return e.what();
        }
        return "";
    }
    std::filesystem::path dir;
};

// An hour and a half of play at 60 Hz, as --record writes it.
TEST_F(InputScriptFileTest, ARecordingLongerThanAnHourLoads) {
    // 90 * 60 * 60 is 324000 frames; the next line gives every seventh, 46286 of them, a different
    // length.
    std::vector<float> frames(90 * 60 * 60, 1.0f / 60.0f);
    for (std::size_t i = 0; i < frames.size(); i += 7) frames[i] = 0.0171234f;
    const auto file = dir / "long.json";
    InputScript({{0, Platform::Vector2(0, 1), "", ""}}, frames).Save(file);
    // Makes sure the file really passes 4 MiB (4194304 bytes), without which loading it would say
    // little about long recordings. It must also stay within InputScript::kMaxFileBytes to load.
    ASSERT_GT(std::filesystem::file_size(file), std::size_t{4} << 20);
    EXPECT_EQ(InputScript::Load(file).FrameTimes().size(), frames.size());
}

// The directory is there but is no file to read from; it has to end in the same "cannot read"
// message as a file that does not exist.
TEST_F(InputScriptFileTest, MissingFileAndDirectoryAreUnreadable) {
    for (const auto& file : {dir / "absent.json", dir}) {
        const std::string message = LoadError(file);
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find("cannot read"), std::string::npos) << message;
    }
}

TEST_F(InputScriptFileTest, MalformedJsonNamesTheFileLineAndColumn) {
    const auto file = dir / "bad.json";
    std::ofstream(file) << "{\"events\": [\n  {\"t\": 0,, \"press\": \"done\"}\n]}\n";
    const std::string message = LoadError(file);
    EXPECT_TRUE(message.starts_with(file.string())) << message;
    EXPECT_NE(message.find("line 2, column"), std::string::npos) << message;
}

// Each of these escaped as the parser's own exception, or hung, or took
// gigabytes, before the file was read as one bounded regular file.
TEST_F(InputScriptFileTest, HostileFilesAreRefusedNamingTheFile) {
    const auto file = dir / "hostile.json";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // The first text is well-formed but 1e999 exceeds the largest double, about 1.8e308. The
    // second would be a valid empty script: its padding alone fills the limit and the 14
    // characters around it take the file over, so only its size can have it refused.
    const Case cases[] = {
        {"a number beyond a double", R"({"events": [{"t": 1e999, "press": "done"}]})",
         "malformed JSON: number overflow parsing '1e999'"},
        {"larger than any script",
         "{\"events\": [" + std::string(InputScript::kMaxFileBytes, ' ') + "]}",
         "larger than 33554432 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadError reads it. Truncating clears the previous case from the shared file.
        std::ofstream(file, std::ios::trunc) << c.text;
        EXPECT_EQ(LoadError(file), file.string() + ": " + c.reason);
    }
    const auto fifo = dir / "fifo.json";
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // here does. A loader that opened it that way before looking at its type would hang this test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LoadError(fifo),
              fifo.string() + ": cannot read the file: not a regular file (a FIFO)");
}

// The same fault as PressUnknownButton above, but the message must now start with the real path,
// showing that Load passes the file's name on to the event checks.
TEST_F(InputScriptFileTest, BadEventInAFileNamesTheFile) {
    const auto file = dir / "event.json";
    std::ofstream(file) << R"({"events": [{"t": 0, "press": "jump"}]})";
    const std::string message = LoadError(file);
    EXPECT_TRUE(message.starts_with(file.string())) << message;
    EXPECT_NE(message.find("event 0"), std::string::npos) << message;
}

}  // namespace
}  // namespace GameSessionTests
