#pragma once
// What a replay or a bot does in a level, by game time from the level's first
// frame, read from a JSON file:
//
//   {"events": [{"t": 0.0, "joystick": [0.0, 1.0]},
//               {"t": 1.2, "joystick": [0, 0]},
//               {"t": 3.0, "press": "done"},
//               {"t": 6.5, "click": "NextBtn"}]}
//
// A joystick value holds until the next one; a press names an in-level button
// and lasts one frame. A click names any interface button by its object name
// and presses the topmost one a pointer could reach at that moment; when none
// can be reached (hidden, covered, not interactable, no such name) the click
// is a miss: logged with its time and name and counted by the player, and the
// script goes on, so one run shows every miss at once.
//
// A play recorded in the window also carries the real seconds each frame of
// the level took, from its first frame on, so that a headless replay steps
// exactly the same frames (frames past the track's end take the fixed
// headless frame time), and the seed the play drew its randomness from:
//
//   {"frameTimes": [0.0167, 0.0171, ...], "seed": 2718281828, "events": [...]}
//
// A play recorded with the advertising network also carries the launch's
// frames ("bootFrameTimes", the frames before the level's first, so that
// the replay's clocks agree with the play's from its first frame on), what
// the network told the game, by engine frame ("ads": events with their
// frame, and the answers to availability questions in the order asked),
// which the replay plays back in place of the network, and whether the play
// was ended by a quit after its last frame ("endsWithQuit": the replay quits
// there too, once its frames are played):
//
//   "bootFrameTimes": [...], "endsWithQuit": true,
//   "ads": [{"frame": 40, "event": "BannerLoaded"},
//           {"frame": 41, "event": "InterstitialFailedToLoad", "error": "code 509: No fill"},
//           {"frame": 900, "asked": "IsRewardedAvailable", "answer": true}, ...]
//
// Events must come in order of t (equal times keep their file order): a
// replay written out of order is more likely a mistake than a wish, so it is
// refused rather than silently reordered.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ads/AdTimeline.hpp"
#include "platform/math/Math.hpp"

namespace Lurkwood::Session {

// Names the file, and the event and field when one is at fault.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptEvent {
    double t = 0;
    std::optional<Platform::Vector2> joystick;  // set for a joystick event
    std::string press;                          // set for a press event
    std::string click = {};                     // set for a click event
};

class InputScript {
public:
    // The buttons a script may press; a new in-level button is added here.
    static std::span<const std::string_view> KnownPresses();

    // A recorded frame's real seconds: above zero, and no longer than the
    // longest frame the engine steps by.
    static constexpr double kMaxFrameTime = 1.0;
    // A recording holds some 20 bytes a frame: hours of play at 60 Hz, where
    // the usual limit on data files would refuse one of under an hour.
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

    InputScript() = default;
    explicit InputScript(std::vector<ScriptEvent> events, std::vector<float> frameTimes = {},
                         std::optional<std::uint64_t> seed = std::nullopt)
        : events(std::move(events)), frameTimes(std::move(frameTimes)), seed(seed) {}

    // `source` names the document in messages. Throws InputScriptError.
    static InputScript Parse(const nlohmann::json& document, const std::string& source);
    // Throws InputScriptError for an unreadable file, malformed JSON (with
    // its line and column) and every fault Parse finds.
    static InputScript Load(const std::filesystem::path& file);

    // The document Parse reads back to this same script, frame times and
    // joystick values to the bit.
    nlohmann::json ToJson() const;

    // The same play begun `seconds` later, the player standing until then.
    // A recorded frame track gets headless frames in front to cover the
    // wait (the wait rounds to whole frames), so its frames still meet the
    // events they were recorded with. Throws InputScriptError for a play
    // that carries its advertising network's timeline.
    InputScript Delayed(double seconds) const;
    // Writes ToJson to `file` whole or not at all. Throws InputScriptError.
    void Save(const std::filesystem::path& file) const;

    const std::vector<ScriptEvent>& Events() const { return events; }
    const std::vector<float>& FrameTimes() const { return frameTimes; }
    const std::optional<std::uint64_t>& Seed() const { return seed; }
    const std::vector<float>& BootFrameTimes() const { return bootFrameTimes; }
    // None: the play did not record its advertising (it had none).
    const std::optional<Vantoril::AdsSystem::AdTimeline>& Ads() const { return ads; }
    bool EndsWithQuit() const { return endsWithQuit; }

    void SetBootFrameTimes(std::vector<float> times) { bootFrameTimes = std::move(times); }
    void SetAds(Vantoril::AdsSystem::AdTimeline timeline) { ads = std::move(timeline); }
    void SetEndsWithQuit(bool value) { endsWithQuit = value; }

private:
    std::vector<ScriptEvent> events;
    std::vector<float> frameTimes;
    std::optional<std::uint64_t> seed;
    std::vector<float> bootFrameTimes;
    std::optional<Vantoril::AdsSystem::AdTimeline> ads;
    bool endsWithQuit = false;
};

}  // namespace Lurkwood::Session
