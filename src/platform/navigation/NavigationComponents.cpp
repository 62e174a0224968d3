/*
 * Binds each navigation component type to the name templates know it by; the names are plain
 * strings, so renaming a class here leaves the name in templates as it is.
 */
#include "platform/navigation/NavigationComponents.hpp"

#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshPiece.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/OffMeshLink.hpp"
#include "platform/templates/ComponentRegistry.hpp"

namespace Platform {

void RegisterNavigationComponents() {
    ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface");
    ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent");
    ComponentRegistry::Register<NavMeshPiece>("NavMeshPiece");
    ComponentRegistry::Register<OffMeshLink>("OffMeshLink");
}

}  // namespace Platform
