#pragma once
// The loading screen's bar and its percentage, following the screen's
// progress every frame. It sits inside the loading screen's canvas and finds
// the screen among its parents, so the bar needs no wiring of its own. It
// reads the progress late in the frame, after the loading routine has moved
// it, and comes up empty: a new load must not flash the last one's full bar.
//
// Authored fields: "slider" (the bar, required) and "label" (a text that
// shows the percentage; may be absent).
#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
class Text;
class UiSlider;
}  // namespace Platform

namespace Vantoril::UI {

class LoadingScreen;

class LoadingBar final : public Platform::Component {
public:
    Platform::UiSlider* slider = nullptr;
    Platform::Text* label = nullptr;

    void Read(Platform::FieldReader& fields);
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show(float progress);

    int shownPercent = -1;
};

}  // namespace Vantoril::UI
