/*
 * Links a component to its object and to the running engine: enable changes are passed on as
 * hooks, and routines go to the engine's scheduler with this component as their owner.
 */
#include "platform/scene/Component.hpp"

#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/TypeName.hpp"

namespace Platform {

Transform& Component::transform() const {
    return owner->transform();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // On an inactive object only the flag changes; the engine reads it when the object becomes
    // active.
    if (IsAlive() && owner && owner->ActiveInHierarchy())
        Engine::Get().ComponentEnableChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return IsAlive() && enabled && owner && owner->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsAlive() || !owner || !owner->ActiveInHierarchy()) {
        Log::Error("Routine '" + Describe() +
                   "' couldn't be started because the game object is inactive");
        return {};
    }
    return Engine::Get().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // Uses Current, not Get, because Get aborts when no engine is running.
    if (Engine* e = Engine::Current()) e->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (routineCount == 0) return;
    if (Engine* e = Engine::Current()) e->Routines().StopAllOwnedBy(*this);
}

std::string Component::Describe() const {
    // typeid on the dereferenced object gives the derived type's name, not Component.
    return (owner ? owner->Path() : std::string("<detached>")) + " (" +
           ShortTypeName(typeid(*this)) + ")";
}

}  // namespace Platform
