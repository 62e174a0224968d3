/*
 * Adds a press animation, a click sound and a repeat-while-held mode to the platform's button.
 * Pointer down sets the clicking flag and starts a tween of the scale; pointer up clears the flag
 * and puts the scale back at once. Update reads the same flag to raise OnClick each frame in hold
 * mode, while a click goes through Press in the normal mode.
 */
#include "framework/ui/RippleButton.hpp"

#include "framework/core/ServiceLocator.hpp"
#include "framework/core/SoundManager.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/tween/Tweens.hpp"

namespace Vantoril::UI::Buttons {

namespace {
constexpr float kPressSeconds = 0.15f;
}

void RippleButton::Read(Platform::FieldReader& fields) {
    Button::Read(fields);
    fields.Enum("ease", ease,
                {{"Linear", Platform::Ease::Linear},
                 {"OutBack", Platform::Ease::OutBack},
                 {"OutQuint", Platform::Ease::OutQuint},
                 {"OutQuad", Platform::Ease::OutQuad},
                 {"InOutQuad", Platform::Ease::InOutQuad}});
    fields.Field("scale", scale);
    fields.Field("hold", hold);
    if (scale <= 0) fields.Fail("scale", "must be above 0");
}

void RippleButton::OnEnable() {
    // A press cut short by disabling must not carry on when the button comes back, so both the
    // flag and the scale start afresh.
    clicking = false;
    ResetScale();
}

void RippleButton::ResetScale() {
    // The tween goes first, since one still running would overwrite the restored scale on its next
    // step.
    Platform::Tweens::Kill(this);
    transform().SetLocalScale(originScale);
}

void RippleButton::OnPointerDown(Platform::PointerEventData& event) {
    Button::OnPointerDown(event);
    // A button that cannot act neither shrinks nor sets the flag, so the matching pointer up
    // leaves the scale alone.
    if (!IsInteractable()) return;
    clicking = true;
    Platform::Tweens::Kill(this);
    Platform::Transform& t = transform();
    Platform::Tweens::Vector3To(
        this, Token(), [&t] { return t.LocalScale(); },
        [&t](const Platform::Vector3& s) { t.SetLocalScale(s); }, originScale * scale,
        kPressSeconds)
        ->SetEase(ease)
        .SetRealtime();
}

void RippleButton::OnPointerUp(Platform::PointerEventData& event) {
    Button::OnPointerUp(event);
    // The pointer that pressed it lifted, wherever it is now.
    if (!clicking) return;
    clicking = false;
    ResetScale();
}

void RippleButton::OnPointerClick(Platform::PointerEventData&) {
    // In hold mode Update has already raised OnClick during the press, so pressing here would act
    // once more on release.
    if (!hold) Press();
    PlayClickSound();
}

void RippleButton::Update() {
    // Interactability is checked again each frame, so a button switched off in mid-press stops
    // repeating.
    if (hold && clicking && IsInteractable()) OnClick.Raise();
}

void RippleButton::PlayClickSound() {
    if (auto* sound = GameCore::ServiceLocator::TryGet<GameCore::SoundManager>())
        sound->PlayButtonClick();
}

}  // namespace Vantoril::UI::Buttons
