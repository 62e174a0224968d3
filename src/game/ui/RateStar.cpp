/*
 * Shows a star as one of two nodes and, between Bind and Unbind, turns its button's clicks into
 * OnClicked.
 */
#include "game/ui/RateStar.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/Button.hpp"

namespace Lurkwood::UI {

void RateStar::Read(Platform::FieldReader& fields) {
    fields.Reference("enableImage", enableImage);
    fields.Reference("disableImage", disableImage);
    fields.Reference("button", button);
}

void RateStar::Bind() {
    // The button found is kept in the field, so Unbind detaches from the same one.
    if (!button) button = GetComponent<Platform::Button>();
    if (button) button->OnClick += {this, &RateStar::OnRate};
}

void RateStar::Unbind() {
    if (button) button->OnClick -= {this, &RateStar::OnRate};
}

void RateStar::Set(bool on) {
    if (enableImage) enableImage->SetActive(on);
    if (disableImage) disableImage->SetActive(!on);
}

// Read from the node itself; a star without enableImage counts as dark.
bool RateStar::Lit() const {
    return enableImage && enableImage->ActiveSelf();
}

}  // namespace Lurkwood::UI
