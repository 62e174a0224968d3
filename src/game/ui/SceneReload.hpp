#pragma once
// Plays the catalogue's current level: the game scene loads again behind the
// loading screen. Without a game scene (tests of one screen), or once a
// reload is under way, it only says so.
namespace Lurkwood::UI {

void ReloadGameScene();

}  // namespace Lurkwood::UI
