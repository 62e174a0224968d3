#pragma once
namespace Lurkwood::Views {

// Registers the player's and the props' components for templates under their
// type names: Player2, PlayerTrigger, CanBeGrabbedObject, Door, Key, Slider.
// Call once at start-up, before templates are loaded; calling again is
// harmless.
void RegisterPlayerComponents();

}  // namespace Lurkwood::Views
