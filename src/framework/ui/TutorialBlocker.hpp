#pragma once
// Frames one rectangle of the screen so that nothing else can be touched:
// four authored children that take pointers are stretched over the
// blocker's area around the target: above it and below it across the whole
// width, and left and right of it in the band between, leaving only the
// target open. Without a target they cover everything.
// The frame follows the target while it is shown (a resized window moves
// it).
//
// Authored fields: "blockerUp", "blockerDown", "blockerLeft", "blockerRight"
// (RectTransforms of children with a graphic that takes pointers).
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class FieldReader;
class RectTransform;
}  // namespace Platform

namespace Vantoril::UI::Layouts {

class TutorialBlocker final : public Platform::Component {
public:
    Platform::RectTransform* blockerUp = nullptr;
    Platform::RectTransform* blockerDown = nullptr;
    Platform::RectTransform* blockerLeft = nullptr;
    Platform::RectTransform* blockerRight = nullptr;

    void Read(Platform::FieldReader& fields);

    void Show(Platform::RectTransform* target);
    void Hide();
    Platform::RectTransform* Target() const { return target.Get(); }

    void LateUpdate() override;

private:
    void Layout();

    Platform::Ref<Platform::RectTransform> target;
};

}  // namespace Vantoril::UI::Layouts
