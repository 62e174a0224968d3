#pragma once
// Base of every screen that a popup controller stacks. The controller calls
// the transitions; a popup class overrides the hooks around them:
//
//   Show    BeforeShow(data) -> grow in  -> AfterShown
//   Resume  BeforeResume     -> grow in  -> AfterResumed
//   Pause   BeforePause      -> shrink   -> AfterPaused     (object stays active)
//   Dismiss BeforeDismiss    -> shrink   -> object off, AfterDismissed
//
// The animations scale `animatedGroup` and fade the popup's canvas group, in
// real time, with the popup as their tween target. A transition first
// completes the one still running, so a show during a hide ends the hide
// (object off, AfterDismissed) before it grows in again.
//
// Authored fields: "animatedGroup" (a child node; one named "AnimatedGroup"
// is made when none is given), "duration" (seconds, 0.2), "ease" (of the
// growing scale: Linear, OutBack, OutQuint, OutQuad, InOutQuad; OutBack).
#include <any>
#include <functional>

#include "platform/scene/Component.hpp"
#include "platform/tween/Ease.hpp"

namespace Platform {
class Canvas;
class CanvasGroup;
class FieldReader;
class GameObject;
}  // namespace Platform

namespace Vantoril::UI::Popups {

class BasePopupController;

class BasePopup : public Platform::Component {
public:
    Platform::GameObject* animatedGroup = nullptr;
    float duration = 0.2f;
    Platform::Ease ease = Platform::Ease::OutBack;

    void Read(Platform::FieldReader& fields);

    BasePopupController* Controller() const { return controller; }
    Platform::Canvas* GetCanvas() const { return canvas; }
    Platform::CanvasGroup* GetCanvasGroup() const { return canvasGroup; }

    void SetOrder(int order);
    int Order() const;
    // Dismisses this popup through its controller, animated: what close,
    // back and confirm buttons call.
    void Close();

    virtual void CleanUp() {}
    virtual void AfterInstantiate() {}
    virtual void BeforeShow(const std::any& /*data*/) {}
    virtual void AfterShown() {}
    virtual void BeforeDismiss() {}
    virtual void AfterDismissed() {}
    virtual void BeforePause() {}
    virtual void AfterPaused() {}
    virtual void BeforeResume() {}
    virtual void AfterResumed() {}
    // What Escape (or a gamepad's B) does while this popup is on top: by
    // default nothing, so a result is never left by accident.
    virtual void OnBack() {}

    // For buttons of sample screens: show this popup through its controller,
    // animated, without data.
    void TestShowDismissCurrent();
    void TestShowPauseCurrent();
    void TestShowDoNothing();

private:
    friend class BasePopupController;

    // Called by the controller only.
    void Initialize(BasePopupController& owner);
    void Show(bool animated, const std::any& data);
    void Resume(bool animated);
    void Dismiss(bool animated);
    void Pause(bool animated);

    void Grow(bool animated, std::function<void()> done);
    void Shrink(bool animated, std::function<void()> done);
    void FinishTransition();
    void SetGroupScale(float uniform);

    BasePopupController* controller = nullptr;
    Platform::Canvas* canvas = nullptr;
    Platform::CanvasGroup* canvasGroup = nullptr;
};

}  // namespace Vantoril::UI::Popups
