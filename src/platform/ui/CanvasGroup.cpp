/*
 * Walks from an object up through its parents; the first enabled group that is off refuses, even
 * one that also ignores its parents.
 */
#include "platform/ui/CanvasGroup.hpp"

#include "platform/scene/GameObject.hpp"

namespace Platform {

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const CanvasGroup* group = o->GetComponent<CanvasGroup>(); group && group->Enabled()) {
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) return true;
        }
    return true;
}

}  // namespace Platform
