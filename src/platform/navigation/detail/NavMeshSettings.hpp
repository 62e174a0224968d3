#pragma once
// Private to the navigation sources (and the plain-library baselines of the
// benchmarks): a surface's authored settings in Recast's terms.
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/detail/NavMeshInput.hpp"
#include "platform/navigation/detail/NavMeshTileBuilder.hpp"

namespace Platform::NavigationDetail {

// False when the settings cannot give a mesh (cell sizes, tile size or agent
// size out of range).
bool UsableSettings(const NavMeshSurface& surface);
TileBuildConfig BuildConfigOf(const NavMeshSurface& surface);
CollectSettings CollectSettingsOf(const NavMeshSurface& surface);

}  // namespace Platform::NavigationDetail
