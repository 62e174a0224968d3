/*
 * Converts input scripts between JSON and memory, and checks every field on the way in. Load reads
 * a file and passes it to Parse, which refuses unknown keys, wrong types and events out of order
 * with an InputScriptError naming the source and the field; Save writes what ToJson builds. The
 * two directions mirror each other, so a new field needs its key in Parse's list, a reader, and a
 * line in ToJson. Delayed makes a copy of a script that starts later.
 */
#include "game/session/InputScript.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/app/HeadlessDriver.hpp"
#include "platform/files/FileSystem.hpp"
#include "platform/files/JsonFile.hpp"

namespace Lurkwood::Session {

namespace {

// The one list of press names: Parse checks against it, its error message prints it, and the
// recorder polls it through KnownPresses. Adding a name also means changing the array's size.
constexpr std::array<std::string_view, 1> kPresses = {"done"};

// Reads the fields of one event and words its errors, counting events from 0: for a source called
// run.json, a fourth event without a time gives: run.json: event 3, "t": missing.
class EventReader {
public:
    EventReader(const std::string& source, std::size_t index) : source(source), index(index) {}

    [[noreturn]] void Fail(std::string_view field, const std::string& reason) const {
        throw InputScriptError(source + ": event " + std::to_string(index) + ", \"" +
                               std::string(field) + "\": " + reason);
    }

    double Time(const nlohmann::json& value) const {
        if (!value.is_number()) Fail("t", "must be a number of seconds");
        const double t = value.get<double>();
        if (!std::isfinite(t) || t < 0) Fail("t", "must be a finite number of seconds, at least 0");
        return t;
    }

    Platform::Vector2 Joystick(const nlohmann::json& value) const {
        if (!value.is_array() || value.size() != 2)
            Fail("joystick", "must be an array of two numbers [x, y]");
        float axes[2] = {0, 0};
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& axis = value[i];
            // A value that is not a number becomes NaN, so the single test below refuses wrong
            // types and values out of range alike. The check is made on the double, before it is
            // narrowed to float.
            const double v = axis.is_number() ? axis.get<double>() : NAN;
            if (!std::isfinite(v) || v < -1 || v > 1)
                Fail("joystick",
                     std::string(i == 0 ? "x" : "y") + " must be a finite number from -1 to 1");
            axes[i] = static_cast<float>(v);
        }
        return {axes[0], axes[1]};
    }

    std::string Click(const nlohmann::json& value) const {
        if (!value.is_string() || value.get<std::string>().empty())
            Fail("click", "must be the name of an interface button");
        return value.get<std::string>();
    }

    std::string Press(const nlohmann::json& value) const {
        if (!value.is_string() || value.get<std::string>().empty())
            Fail("press", "must be the name of a button");
        const auto name = value.get<std::string>();
        const auto known = InputScript::KnownPresses();
        // An unknown name is refused when the script is read, with the accepted names listed,
        // instead of being carried into the replay as a press that means nothing.
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            std::string list;
            for (const auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            Fail("press", "unknown button '" + name + "' (known: " + list + ")");
        }
        return name;
    }

private:
    // A reference, not a copy: the reader must not outlive the string. Parse makes a new reader
    // for each event and drops it at the end of that pass.
    const std::string& source;
    std::size_t index;
};

// Serves both "frameTimes" and "bootFrameTimes". A missing key and an empty array give the same
// empty list, which is why ToJson can leave empty lists out.
std::vector<float> ReadFrameTimes(const nlohmann::json& document, const std::string& source,
                                  const char* key) {
    const auto found = document.find(key);
    if (found == document.end()) return {};
    const auto fail = [&source, key](const std::string& what) {
        throw InputScriptError(source + ": \"" + key + "\"" + what);
    };
    if (!found->is_array()) fail(" must be an array of frame times in seconds");
    std::vector<float> times;
    times.reserve(found->size());
    for (std::size_t i = 0; i < found->size(); ++i) {
        const auto& value = (*found)[i];
        const double dt = value.is_number() ? value.get<double>() : NAN;
        // Zero is refused as well as negative values, so each frame moves time forward. The
        // message spells the limit out as 1 and has to be changed together with kMaxFrameTime.
        if (!std::isfinite(dt) || dt <= 0 || dt > InputScript::kMaxFrameTime)
            fail(", frame " + std::to_string(i) +
                 ": must be a number of seconds above 0 and at most 1");
        times.push_back(static_cast<float>(dt));
    }
    return times;
}

// No seed gives an empty optional, which keeps a script without one apart from a script whose seed
// is 0.
std::optional<std::uint64_t> ReadSeed(const nlohmann::json& document, const std::string& source) {
    const auto found = document.find("seed");
    if (found == document.end()) return std::nullopt;
    // A seed written as 3.0 or -1 is a hand-edited file, not a recording.
    if (!found->is_number_unsigned())
        throw InputScriptError(source +
                               ": \"seed\" must be a whole number from 0 to 18446744073709551615");
    // The JSON library keeps a whole number without a sign as unsigned, which covers the full
    // 64-bit range; going through a double would round large seeds.
    return found->get<std::uint64_t>();
}

// Reads the advertising network's timeline. An entry is either something that happened, as "frame"
// and "event" with an "error" text for failures, or a question with its reply, such as frame 12,
// asked IsRewardedAvailable, answer true. Fields that belong to the other form are refused, not
// ignored.
Vantoril::AdsSystem::AdTimeline ReadAds(const nlohmann::json& list, const std::string& source) {
    using namespace Vantoril::AdsSystem;
    if (!list.is_array()) throw InputScriptError(source + ": \"ads\" must be an array");
    AdTimeline timeline;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        const auto fail = [&](const std::string& what) {
            throw InputScriptError(source + ": \"ads\", entry " + std::to_string(i) + what);
        };
        if (!entry.is_object()) fail(" must be an object");
        for (const auto& [key, value] : entry.items())
            if (key != "frame" && key != "event" && key != "error" && key != "asked" &&
                key != "answer")
                fail(", \"" + key + "\": unknown key");
        const auto frame = entry.find("frame");
        if (frame == entry.end() || !frame->is_number_unsigned())
            fail(", \"frame\": must be a whole number of frames");
        AdHappening happening;
        happening.frame = frame->get<std::uint64_t>();
        // Several entries may share a frame, so 5, 5, 8 passes while 5, 4 is refused. The order
        // within a frame is the order in the file.
        if (!timeline.empty() && happening.frame < timeline.back().frame)
            fail(", \"frame\": comes before the previous entry's frame");
        const bool event = entry.contains("event"), asked = entry.contains("asked");
        // Equal flags mean both keys are present or neither is, and both cases are errors. After
        // this check the lookup below always finds its key, which matters because operator[] on a
        // constant JSON object must not be given a missing one.
        if (event == asked) fail(" has exactly one of \"event\" and \"asked\"");
        const auto& name = entry[event ? "event" : "asked"];
        happening.what = name.is_string() ? name.get<std::string>() : std::string();
        if (asked) {
            if (!IsAdQuestion(happening.what))
                fail(", \"asked\": must be IsInterstitialAvailable or IsRewardedAvailable");
            if (!entry.contains("answer") || !entry["answer"].is_boolean())
                fail(", \"answer\": must be true or false");
            if (entry.contains("error")) fail(", \"error\": a question has none");
            happening.answer = entry["answer"].get<bool>();
        } else {
            // Failures are recognised first and skip the IsAdEvent check, so a name known only as
            // a failure is still accepted.
            const bool failure = IsAdErrorEvent(happening.what);
            if (!failure && !IsAdEvent(happening.what))
                fail(", \"event\": unknown advertising event '" + happening.what + "'");
            if (entry.contains("answer")) fail(", \"answer\": an event has none");
            // One comparison catches both mistakes: a failure without its text, and an ordinary
            // event that carries one.
            if (entry.contains("error") != failure)
                fail(failure ? ", \"error\": a failure carries its text"
                             : ", \"error\": only a failure carries one");
            if (failure) {
                if (!entry["error"].is_string()) fail(", \"error\": must be a text");
                happening.error = entry["error"].get<std::string>();
            }
        }
        timeline.push_back(std::move(happening));
    }
    return timeline;
}

}  // namespace

std::span<const std::string_view> InputScript::KnownPresses() {
    // The span points into a constant with static lifetime, so callers may keep it.
    return kPresses;
}

InputScript InputScript::Parse(const nlohmann::json& document, const std::string& source) {
    if (!document.is_object()) throw InputScriptError(source + ": must be a JSON object");
    // Unknown keys are errors so that a misspelt optional one, such as "frametimes", is not
    // silently taken as absent.
    for (const auto& [key, value] : document.items())
        if (key != "events" && key != "frameTimes" && key != "seed" && key != "bootFrameTimes" &&
            key != "ads" && key != "endsWithQuit")
            throw InputScriptError(source + ": unknown key \"" + key + "\"");
    const auto found = document.find("events");
    if (found == document.end() || !found->is_array())
        throw InputScriptError(source + ": \"events\" must be an array of events");

    std::vector<ScriptEvent> events;
    for (std::size_t i = 0; i < found->size(); ++i) {
        const auto& entry = (*found)[i];
        const EventReader read(source, i);
        if (!entry.is_object())
            throw InputScriptError(source + ": event " + std::to_string(i) + " must be an object");
        for (const auto& [key, value] : entry.items())
            if (key != "t" && key != "joystick" && key != "press" && key != "click")
                read.Fail(key,
                          "unknown key (an event has \"t\" and \"joystick\", \"press\" or "
                          "\"click\")");
        if (!entry.contains("t")) read.Fail("t", "missing");
        ScriptEvent event;
        event.t = read.Time(entry["t"]);
        const bool stick = entry.contains("joystick"), press = entry.contains("press"),
                   click = entry.contains("click");
        // The error names the field that is one too many: "press" beside a joystick, "click"
        // beside either of the others. With none of the three present it names "joystick".
        if (int(stick) + int(press) + int(click) != 1)
            read.Fail(stick ? (press ? "press" : "click") : (press ? "click" : "joystick"),
                      "an event has exactly one of \"joystick\", \"press\" and \"click\"");
        if (stick)
            event.joystick = read.Joystick(entry["joystick"]);
        else if (press)
            event.press = read.Press(entry["press"]);
        else
            event.click = read.Click(entry["click"]);
        // Comparing with the last accepted event is enough, as the ones before it are already in
        // order. Equal times are allowed, because the recorder can write a joystick change and a
        // press for the same frame.
        if (!events.empty() && event.t < events.back().t)
            read.Fail("t", "comes before the previous event's t; events must be in order of time");
        events.push_back(std::move(event));
    }
    InputScript script(std::move(events), ReadFrameTimes(document, source, "frameTimes"),
                       ReadSeed(document, source));
    script.SetBootFrameTimes(ReadFrameTimes(document, source, "bootFrameTimes"));
    // The remaining parts are optional and are set only when their key is present, so a script
    // without them keeps its defaults.
    if (const auto ads = document.find("ads"); ads != document.end())
        script.SetAds(ReadAds(*ads, source));
    if (const auto quit = document.find("endsWithQuit"); quit != document.end()) {
        if (!quit->is_boolean())
            throw InputScriptError(source + ": \"endsWithQuit\" must be true or false");
        script.SetEndsWithQuit(quit->get<bool>());
    }
    return script;
}

// Returns a copy whose events come later by about the given seconds; this script stays as it is.
// Without recorded frame times the shift is exactly that long. With them, the wait has to be made
// of whole frames put in front of the recorded ones.
InputScript InputScript::Delayed(double seconds) const {
    // The network's answers are tied to the engine frames they came in; a
    // wait put in front would hand each to another moment of the play.
    if (ads) throw InputScriptError("a play with its advertising network cannot start later");
    InputScript later = *this;
    double wait = seconds;
    if (!frameTimes.empty()) {
        constexpr float frame = Platform::HeadlessDriver::kDefaultFrameTime;
        // Rounds to the nearest whole number of frames, and the events are then moved by the
        // length of those frames, not by the requested seconds, so they stay on the frames they
        // were recorded in. If a frame were 0.02, a wait of 0.505 would become 25 frames and move
        // the events by 0.5.
        const auto count = static_cast<std::size_t>(std::lround(seconds / frame));
        later.frameTimes.assign(count, frame);
        later.frameTimes.insert(later.frameTimes.end(), frameTimes.begin(), frameTimes.end());
        wait = static_cast<double>(count) * frame;
    }
    for (auto& event : later.events) event.t += wait;
    return later;
}

nlohmann::json InputScript::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    if (!frameTimes.empty()) {
        auto& times = out["frameTimes"] = nlohmann::json::array();
        // Widened exactly: read back and narrowed, each is the same float.
        for (const float dt : frameTimes) times.push_back(static_cast<double>(dt));
    }
    if (!bootFrameTimes.empty()) {
        auto& times = out["bootFrameTimes"] = nlohmann::json::array();
        for (const float dt : bootFrameTimes) times.push_back(static_cast<double>(dt));
    }
    // Seed, quit mark and advertising timeline are written only when set. Zero is a seed like the
    // others and is written, since the test asks whether there is one, not what it is.
    if (seed) out["seed"] = *seed;
    if (endsWithQuit) out["endsWithQuit"] = true;
    if (ads) {
        // Unlike the frame times, a timeline with no entries is still written, as an empty array,
        // so that having one is not lost in the file.
        auto& list = out["ads"] = nlohmann::json::array();
        for (const auto& happening : *ads) {
            nlohmann::json entry = {{"frame", happening.frame}};
            if (Vantoril::AdsSystem::IsAdQuestion(happening.what)) {
                entry["asked"] = happening.what;
                entry["answer"] = happening.answer;
            } else {
                entry["event"] = happening.what;
                // The error text goes out for failures only, since ReadAds refuses it on other
                // events.
                if (Vantoril::AdsSystem::IsAdErrorEvent(happening.what))
                    entry["error"] = happening.error;
            }
            list.push_back(std::move(entry));
        }
    }
    // Written even when there are no events, because Parse requires the key.
    auto& list = out["events"] = nlohmann::json::array();
    for (const ScriptEvent& event : events) {
        // The library reads this nested list as an object because its one pair starts with a
        // string; the joystick's two plain numbers below become an array instead.
        nlohmann::json entry = {{"t", event.t}};
        // Relies on an event holding exactly one kind of input. The press is the fallback, so an
        // event with none would come out as an empty press, which Parse refuses.
        if (event.joystick)
            entry["joystick"] = {static_cast<double>(event.joystick->x),
                                 static_cast<double>(event.joystick->y)};
        else if (!event.click.empty())
            entry["click"] = event.click;
        else
            entry["press"] = event.press;
        list.push_back(std::move(entry));
    }
    return out;
}

void InputScript::Save(const std::filesystem::path& file) const {
    try {
        // Building the text belongs inside the try as well: dump throws when a string, such as a
        // button's name, is not valid UTF-8. The text must stay alive through the write, which
        // only views its bytes.
        const std::string text = ToJson().dump() + "\n";
        Platform::FileSystem::WriteFileAtomically(
            file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        throw InputScriptError(file.string() + ": cannot write the input script: " + e.what());
    }
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    const std::string source = file.string();
    nlohmann::json document;
    try {
        Platform::JsonReadOptions limits;
        // The size limit is handed to the reader, so an oversized file is refused there and
        // reported like other read errors.
        limits.maxBytes = InputScript::kMaxFileBytes;
        document = Platform::JsonFile::Read(file, limits);
    } catch (const Platform::JsonFileError& e) {
        throw InputScriptError(source + ": " + e.Reason());
    }
    // Stays outside the try because errors from Parse already name the source.
    return Parse(document, source);
}

}  // namespace Lurkwood::Session
