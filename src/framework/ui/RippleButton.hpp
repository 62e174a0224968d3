#pragma once
// The button of the level list: it shrinks while pressed (real time, so a
// paused game still answers), plays the click sound on every tap, also one
// that cannot act, and with `hold` acts once per frame for as long as it is
// pressed instead of once on the click. It is a Button, so keyboard,
// gamepad and scripts press it like any other; `interactable` is its
// isInteractable.
//
// Authored fields: "ease" (of the press; OutQuint), "scale" (while pressed;
// 0.9), "hold" (false), plus those of Button.
#include "platform/math/Math.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/ui/Button.hpp"

namespace Vantoril::UI::Buttons {

class RippleButton final : public Platform::Button {
public:
    Platform::Ease ease = Platform::Ease::OutQuint;
    float scale = 0.9f;
    bool hold = false;
    Platform::Vector3 originScale{1, 1, 1};

    void Read(Platform::FieldReader& fields);

    bool Clicking() const { return clicking; }

    void OnEnable() override;
    void Update() override;
    void OnPointerDown(Platform::PointerEventData& event) override;
    void OnPointerUp(Platform::PointerEventData& event) override;
    void OnPointerClick(Platform::PointerEventData& event) override;

private:
    void ResetScale();
    static void PlayClickSound();

    bool clicking = false;
};

}  // namespace Vantoril::UI::Buttons
