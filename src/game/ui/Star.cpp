/*
 * Switches the lit, dark and tick nodes of one star, taking the lit node's own active flag as the
 * record of its state.
 */
#include "game/ui/Star.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/tween/Tweens.hpp"

namespace Lurkwood::UI {

void Star::Read(Platform::FieldReader& fields) {
    fields.Reference("enableImage", enableImage);
    fields.Reference("disableImage", disableImage);
    fields.Reference("checkImage", checkImage);
}

bool Star::Activated() const {
    return enableImage && enableImage->ActiveSelf();
}

void Star::Set(bool on, bool check, bool animated) {
    // Compared before the nodes are switched below, since Activated reads enableImage; a repeated
    // Set with the same value leaves the scale alone.
    if (on != Activated()) {
        Platform::Tweens::Kill(&transform(), true);
        if (animated) Platform::Tweens::PunchScale(transform(), {0.1f, 0.1f, 0.1f}, 0.15f, 10, 1);
    }
    if (enableImage) enableImage->SetActive(on);
    if (disableImage) disableImage->SetActive(!on);
    if (checkImage) checkImage->SetActive(check);
}

}  // namespace Lurkwood::UI
