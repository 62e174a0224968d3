#pragma once
// What a replay or a bot does in a level, by game time from the level's first
// frame, read from a JSON file:
//
//   {"events": [{"t": 0.0, "joystick": [0.0, 1.0]},
//               {"t": 1.2, "joystick": [0, 0]},
//               {"t": 3.0, "press": "done"}]}
//
// A joystick value holds until the next one; a press names an in-level button
// and lasts one frame. Events must come in order of t (equal times keep their
// file order): a replay written out of order is more likely a mistake than a
// wish, so it is refused rather than silently reordered.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
};

class InputScript {
public:
    // The buttons a script may press; a new in-level button is added here.
    static std::span<const std::string_view> KnownPresses();

    InputScript() = default;
    explicit InputScript(std::vector<ScriptEvent> events) : events(std::move(events)) {}

    // `source` names the document in messages. Throws InputScriptError.
    static InputScript Parse(const nlohmann::json& document, const std::string& source);
    // Throws InputScriptError for an unreadable file, malformed JSON (with
    // its line and column) and every fault Parse finds.
    static InputScript Load(const std::filesystem::path& file);

    const std::vector<ScriptEvent>& Events() const { return events; }

private:
    std::vector<ScriptEvent> events;
};

}  // namespace Lurkwood::Session
