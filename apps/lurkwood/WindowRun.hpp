#pragma once
// A level played in a window, in real time, by a person (or by an input
// script, for showing a scripted moment):
//
//   lurkwood [--level ID] [--input FILE] [--record FILE] [--report FILE]
//   lurkwood --screenshot FILE [--frames N] [--level ID] [--input FILE]
//   lurkwood [--level ID] --watch
//   lurkwood --quality low|high|auto --render-scale auto|0.5..1 ...
//
// The game boots as every run does (Lurkwood::Game); the window is its frame
// driver. Without --level the save's current level plays. A person's play
// goes on through the result popups and the levels they lead to until the
// window closes (with --input, it ends where a headless run of the script
// would).
// Advertising goes through the local stand-in network, drawn over the game:
// a banner, interstitials between levels under the pacing rules, rewarded
// ads closed by the player. The engine's random stream is seeded from
// --seed, else from the clock (logged); --record writes the play as an input
// script with its frame times, that seed and what the network told the
// game, which replays headless to the same report; --screenshot steps N
// level frames at the fixed headless frame time and seed 1, with the
// offline advertising of a headless run, draws them (offscreen when there is
// no display) and writes the last one, its scene at full size unless
// --render-scale fixes another; --watch
// reloads the level whenever its template or a prefab it uses changes on
// disk, until the window closes.
// Exit codes as for the headless level run (SessionCommand.hpp).
#include <cstdint>
#include <filesystem>
#include <ostream>

#include "game/session/SessionCommand.hpp"
#include "platform/render/RenderQuality.hpp"
#include "platform/render/RenderScale.hpp"

namespace Lurkwood {

// A person may take their time: the level's countdown ends the player phase.
inline constexpr double kWindowMaxSeconds = 86400;

struct WindowCommand {
    // levelId empty: the save's current level; inputFile, reportFile and
    // recordFile may be empty.
    Session::LevelCommand level;
    std::filesystem::path screenshotFile;
    std::uint64_t frames = 1;  // stepped before the screenshot
    bool watch = false;        // reload the level when its files change
    Platform::RenderQuality quality = Platform::RenderQuality::Automatic;
    Platform::RenderScale renderScale = Platform::RenderScale::Automatic();
};

int RunWindowCommand(const WindowCommand& command, std::ostream& out, std::ostream& err);

}  // namespace Lurkwood
