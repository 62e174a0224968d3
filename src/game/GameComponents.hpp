#pragma once

namespace Lurkwood {

// Makes every component type of the engine, the framework and the game known
// to the template registry, and names the game's layers, so level and screen
// files can name them. Call it once at start-up, before the first template
// loads; calling it again is harmless.
void RegisterGameComponents();

// The game's own layers: "CanClimb" (walls a ladder can be set against),
// "Player" (the character, kept out of the pursuers' navigation surface),
// "Ladder" (a ladder's body and agent, kept out of every surface: a carried
// ladder must not block its own way) and "LadderWay" (the navigation input of
// a set-up ladder's way up, which only the pursuers' surface collects) and
// "Pursuer" (an idle pursuer's solid block, kept out of every surface: the
// pursuer plans from where it stands).
inline constexpr int kCanClimbLayer = 8;
inline constexpr int kPlayerLayer = 9;
inline constexpr int kLadderLayer = 10;
inline constexpr int kLadderWayLayer = 11;
inline constexpr int kPursuerLayer = 12;

}  // namespace Lurkwood
