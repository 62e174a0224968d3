/*
 * Plays a popup's transitions by one pattern: complete whatever still runs, call the Before hook,
 * then grow or shrink with the After hook passed along as a callback. Both directions end in a
 * finish step that sets exact end values, so an instant change and a completed animation leave the
 * same state. Initialize has to run first, since it supplies the canvas group that Grow and Shrink
 * rely on. Requests made on the popup itself go to the controller, which updates its stack and
 * then calls the private transitions here.
 */
#include "framework/ui/BasePopup.hpp"

#include "framework/ui/BasePopupController.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Vantoril::UI::Popups {

using Platform::Ease;

void BasePopup::Read(Platform::FieldReader& fields) {
    fields.Reference("animatedGroup", animatedGroup);
    fields.Field("duration", duration);
    fields.Enum("ease", ease,
                {{"Linear", Ease::Linear},
                 {"OutBack", Ease::OutBack},
                 {"OutQuint", Ease::OutQuint},
                 {"OutQuad", Ease::OutQuad},
                 {"InOutQuad", Ease::InOutQuad}});
}

// The canvas is set by Initialize; an order given before that is dropped, not kept for later.
void BasePopup::SetOrder(int order) {
    if (canvas) canvas->SetSortOrder(order);
}

int BasePopup::Order() const {
    return canvas ? canvas->SortOrder() : 0;
}

void BasePopup::Close() {
    // Goes through the controller instead of the private Dismiss, so the popup also leaves the
    // stack and the new top resumes.
    if (controller) controller->Dismiss(*this, true);
}

void BasePopup::TestShowDismissCurrent() {
    if (controller) controller->Show(*this, true, ShowAction::DismissCurrent);
}
void BasePopup::TestShowPauseCurrent() {
    if (controller) controller->Show(*this, true, ShowAction::PauseCurrent);
}
void BasePopup::TestShowDoNothing() {
    if (controller) controller->Show(*this, true, ShowAction::DoNothing);
}

void BasePopup::Initialize(BasePopupController& owner) {
    canvas = GetComponent<Platform::Canvas>();
    if (!canvas) canvas = gameObject().AddComponent<Platform::Canvas>();
    canvasGroup = GetComponent<Platform::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject().AddComponent<Platform::CanvasGroup>();
    controller = &owner;
    // Alpha 0 here and group scale 0 below are the hidden state from which the first Grow starts.
    canvasGroup->SetAlpha(0);
    if (!animatedGroup) {
        auto* engine = Platform::Engine::Current();
        animatedGroup = engine->CreateGameObject("AnimatedGroup", &gameObject());
        animatedGroup->AddComponent<Platform::RectTransform>()->Stretch();
        animatedGroup->transform().SetLocalPosition({0, 0, 0});
        animatedGroup->transform().SetLocalRotation(Platform::IdentityRotation());
    }
    SetGroupScale(0);
    // Comes last so that an override can already use the canvas, the canvas group and the
    // controller.
    AfterInstantiate();
}

void BasePopup::Show(bool animated, const std::any& data) {
    FinishTransition();
    BeforeShow(data);
    Grow(animated, [this] { AfterShown(); });
}

void BasePopup::Resume(bool animated) {
    FinishTransition();
    BeforeResume();
    Grow(animated, [this] { AfterResumed(); });
}

void BasePopup::Pause(bool animated) {
    FinishTransition();
    BeforePause();
    Shrink(animated, [this] { AfterPaused(); });
}

void BasePopup::Dismiss(bool animated) {
    FinishTransition();
    BeforeDismiss();
    Shrink(animated, [this] {
        // Waits for the end of the shrink, because an inactive object would not be seen shrinking.
        // AfterDismissed therefore runs with the object already off.
        gameObject().SetActive(false);
        AfterDismissed();
    });
}

void BasePopup::FinishTransition() {
    // Before the next hook, so a hide still running delivers its own
    // completion (AfterDismissed) ahead of the BeforeShow that follows it.
    Platform::Tweens::Kill(this, true);
}

void BasePopup::SetGroupScale(float uniform) {
    if (animatedGroup) animatedGroup->transform().SetLocalScale({uniform, uniform, uniform});
}

void BasePopup::Grow(bool animated, std::function<void()> done) {
    // FinishTransition ran before the Before hook; this call completes any tween the hook itself
    // started with this popup as target.
    Platform::Tweens::Kill(this, true);
    canvasGroup->SetInteractable(false);
    gameObject().SetActive(true);
    // Input comes back just before done, so the After hook finds the popup fully shown and usable.
    auto finish = [this, done = std::move(done)] {
        canvasGroup->SetAlpha(1);
        SetGroupScale(1);
        canvasGroup->SetInteractable(true);
        done();
    };
    if (!animated || !animatedGroup) {
        finish();
        return;
    }
    Platform::Tweens::Float(
        this, Token(), [this] { return canvasGroup->Alpha(); },
        [this](const float& a) { canvasGroup->SetAlpha(a); }, 1.0f, duration)
        ->SetRealtime();
    Platform::Transform& group = animatedGroup->transform();
    // Only the scale tween carries finish; the fade beside it has no callback, so the After hook
    // runs once.
    Platform::Tweens::Vector3To(
        this, Token(), [&group] { return group.LocalScale(); },
        [&group](const Platform::Vector3& s) { group.SetLocalScale(s); }, {1, 1, 1}, duration)
        ->SetEase(ease)
        .SetRealtime()
        .OnComplete(std::move(finish));
}

// Leaves the canvas group non-interactable at the end; the next Grow is what turns input on again.
void BasePopup::Shrink(bool animated, std::function<void()> done) {
    Platform::Tweens::Kill(this, true);
    canvasGroup->SetInteractable(false);
    auto finish = [this, done = std::move(done)] {
        canvasGroup->SetAlpha(0);
        SetGroupScale(0);
        done();
    };
    if (!animated || !animatedGroup) {
        finish();
        return;
    }
    // The fade takes half the time of the scale, 0.1 s against 0.2 s with the default duration,
    // while finish waits for the scale.
    Platform::Tweens::Float(
        this, Token(), [this] { return canvasGroup->Alpha(); },
        [this](const float& a) { canvasGroup->SetAlpha(a); }, 0.0f, duration * 0.5f)
        ->SetRealtime();
    Platform::Transform& group = animatedGroup->transform();
    Platform::Tweens::Vector3To(
        this, Token(), [&group] { return group.LocalScale(); },
        [&group](const Platform::Vector3& s) { group.SetLocalScale(s); }, {0, 0, 0}, duration)
        ->SetRealtime()
        .OnComplete(std::move(finish));
}

}  // namespace Vantoril::UI::Popups
