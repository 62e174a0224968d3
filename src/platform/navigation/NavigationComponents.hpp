#pragma once
// Registers the navigation components for templates under their type names:
// NavMeshSurface, NavMeshAgent, NavMeshPiece, OffMeshLink. Call once at
// start-up, before templates are loaded; calling again is harmless.
namespace Platform {

void RegisterNavigationComponents();

}  // namespace Platform
