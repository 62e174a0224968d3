#pragma once
// Settings for a whole branch of the interface: its alpha multiplies every
// graphic below it, `interactable` off disables every button, toggle and
// slider below it, and `blocksRaycasts` off lets pointers pass through the
// branch. Each applies down the hierarchy, combined with the groups above,
// unless `ignoreParentGroups` cuts the chain here.
#include "platform/scene/Component.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Read(FieldReader& fields) {
        fields.Field("alpha", alpha);
        fields.Field("interactable", interactable);
        fields.Field("blocksRaycasts", blocksRaycasts);
        fields.Field("ignoreParentGroups", ignoreParentGroups);
    }

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

    // Whether the groups enclosing `object` (itself included) let it act.
    static bool GroupsAllowInteraction(const GameObject& object);
};

}  // namespace Platform
