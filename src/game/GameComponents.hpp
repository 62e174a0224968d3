#pragma once

namespace Lurkwood {

// Makes every component type of the engine, the framework and the game known
// to the template registry, so level and screen files can name them. Call it
// once at start-up, before the first template loads; calling it again is
// harmless.
void RegisterGameComponents();

}  // namespace Lurkwood
