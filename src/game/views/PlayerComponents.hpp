#pragma once
namespace Lurkwood::Views {

// Registers the level-play components for templates under their type names:
// the player (Player2, PlayerTrigger), props (CanBeGrabbedObject, Door, Key,
// Slider), pursuers and ladders (Enemy, Ladder, LadderPlaceHolder, CanClimb),
// the level roots (MainLevel, TutLevel1, TutLevel2, TutLevel10, TutChapter3,
// TutChapter4), the tutorials' goal areas (TutMoveHereArea) and the ragdoll
// character with its level (RagdollController, HandContact, Player,
// RagdollLevel). Call once at start-up, before templates are loaded; calling
// again is harmless.
void RegisterPlayerComponents();

}  // namespace Lurkwood::Views
