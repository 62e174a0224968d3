#pragma once
// Plays the catalogue's current level: the game scene loads again behind the
// loading screen. Without a game scene (tests of one screen) it only says so.
namespace Lurkwood::UI {

void ReloadGameScene();

}  // namespace Lurkwood::UI
