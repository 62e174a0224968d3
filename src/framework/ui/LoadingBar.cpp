/*
 * Copies the progress of the enclosing loading screen to a slider and an optional percentage text.
 * Enabling resets both to empty, then each late update polls the screen and counts a missing one
 * as zero progress.
 */
#include "framework/ui/LoadingBar.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/core/LoadingScreen.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSlider.hpp"

namespace Vantoril::UI {

void LoadingBar::Read(Platform::FieldReader& fields) {
    if (!fields.Reference("slider", slider)) fields.Fail("slider", "is required: the bar to fill");
    fields.Reference("label", label);
}

void LoadingBar::OnEnable() {
    // No clamped percent equals -1, so the Show that follows writes the label even at 0.
    shownPercent = -1;
    Show(0);
}

void LoadingBar::LateUpdate() {
    const auto* screen = GetComponentInParent<LoadingScreen>(true);
    Show(screen ? screen->Progress() : 0.0f);
}

void LoadingBar::Show(float progress) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (slider) slider->SetValueWithoutNotify(progress);
    // The text is rebuilt only when the whole percent changes.
    const int percent = static_cast<int>(std::floor(progress * 100));
    // Rounding down keeps 100% back until progress is full: 0.995 still reads 99%.
    if (label && percent != shownPercent) label->SetText(std::to_string(percent) + "%");
    shownPercent = percent;
}

}  // namespace Vantoril::UI
