/*
 * Keeps the list of enabled canvases and works out how many pixels a canvas unit takes.
 * ScaleFactor compares the screen with the reference resolution, and RootSize divides the screen
 * by the result.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"

namespace Platform {

namespace {
std::vector<Canvas*>& EnabledList() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

void Canvas::OnEnable() {
    EnabledList().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(EnabledList(), this);
}

// This is the live list, not a copy: enabling or disabling a canvas while iterating over it
// invalidates the iteration.
const std::vector<Canvas*>& Canvas::EnabledCanvases() {
    return EnabledList();
}

void Canvas::Read(FieldReader& fields) {
    fields.Field("sortOrder", sortOrder);
    fields.Enum("scaleMode", scaleMode,
                {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                 {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    fields.Field("referenceResolution", referenceResolution);
    fields.Enum("screenMatch", screenMatch,
                {{"MatchWidthOrHeight", CanvasScreenMatch::MatchWidthOrHeight},
                 {"Expand", CanvasScreenMatch::Expand},
                 {"Shrink", CanvasScreenMatch::Shrink}});
    fields.Field("matchWidthOrHeight", matchWidthOrHeight);
    fields.Field("scaleFactor", scaleFactor);
    // ScaleFactor divides by both components, and RootSize by the scale, so neither may be zero.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
        fields.Fail("referenceResolution", "must be positive in both directions");
    if (matchWidthOrHeight < 0 || matchWidthOrHeight > 1)
        fields.Fail("matchWidthOrHeight", "must be within [0, 1]");
    if (scaleFactor <= 0) fields.Fail("scaleFactor", "must be positive");
}

// The search begins at the parent so that the canvas does not find itself.
bool Canvas::IsRoot() const {
    const GameObject* parent = gameObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>(true);
}

// For a 1080x2400 screen and a 1080x1920 reference, w is 1 and h is 1.25: Expand gives 1, Shrink
// 1.25.
float Canvas::ScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor;
    const float w = static_cast<float>(Screen::Width()) / referenceResolution.x;
    const float h = static_cast<float>(Screen::Height()) / referenceResolution.y;
    switch (screenMatch) {
        case CanvasScreenMatch::Expand:
            return std::min(w, h);
        case CanvasScreenMatch::Shrink:
            return std::max(w, h);
        case CanvasScreenMatch::MatchWidthOrHeight:
            break;
    }
    // Blending logarithms treats doubling and halving alike: w = 2 and h = 0.5 at match 0.5 give
    // 1, where a plain average would give 1.25.
    const float lw = std::log2(w), lh = std::log2(h);
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

Vector2 Canvas::RootSize() const {
    return Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) /
           ScaleFactor();
}

}  // namespace Platform
