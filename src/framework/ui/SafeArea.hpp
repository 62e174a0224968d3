#pragma once
// Fits a full-screen interface rectangle into the device's safe area and,
// with `bannerPadding`, lifts its bottom edge by a tenth of the screen once
// the banner advertisement shows, so nothing sits under the banner. It
// applies itself when created and again whenever the safe area or the
// banner's state changes.
//
// Authored field: "bannerPadding" (bool).
#include "platform/render/Screen.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
class RectTransform;
}  // namespace Platform

namespace Vantoril::UI::Layouts {

class SafeArea final : public Platform::Component {
public:
    static constexpr float kBannerRaise = 0.1f;

    bool bannerPadding = false;

    void Read(Platform::FieldReader& fields);
    void Awake() override { Refresh(); }
    void Update() override { Refresh(); }

    // Reads the screen's safe area and the advertising facade's banner.
    void Refresh();
    // Applies the given state when it differs from the one last applied.
    void Refresh(const Platform::ScreenRect& safeArea, bool bannerShowing, float screenWidth,
                 float screenHeight);

private:
    Platform::RectTransform* rect = nullptr;
    Platform::ScreenRect lastSafeArea{};
    bool lastBannerShowing = false;
};

}  // namespace Vantoril::UI::Layouts
