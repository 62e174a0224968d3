/*
 * Turns the screen's safe area into anchors of the rectangle on the same object. Awake and Update
 * both poll the current state through the first Refresh, and the second one rewrites the anchors
 * only when the safe area or the banner state differs from the remembered one.
 */
#include "framework/ui/SafeArea.hpp"

#include "framework/ads/Ads.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Vantoril::UI::Layouts {

void SafeArea::Read(Platform::FieldReader& fields) {
    fields.Field("bannerPadding", bannerPadding);
}

void SafeArea::Refresh() {
    Refresh(Platform::Screen::SafeArea(), AdsSystem::Ads::BannerShowing(),
            static_cast<float>(Platform::Screen::Width()),
            static_cast<float>(Platform::Screen::Height()));
}

void SafeArea::Refresh(const Platform::ScreenRect& safeArea, bool bannerShowing, float screenWidth,
                       float screenHeight) {
    if (!rect) rect = GetComponent<Platform::RectTransform>();
    // Returning before the state is remembered lets a later frame try again once there is a
    // rectangle and a screen size to divide by.
    if (!rect || screenWidth <= 0 || screenHeight <= 0) return;
    if (safeArea == lastSafeArea && bannerShowing == lastBannerShowing) return;
    lastSafeArea = safeArea;
    lastBannerShowing = bannerShowing;
    const float raise = bannerShowing && bannerPadding ? kBannerRaise : 0.0f;
    // Anchors are fractions of the screen: on 1000 x 2000 with a safe area from y 100 to 1900 they
    // run from 0.05 to 0.95, and a raise of 0.1 moves the bottom to 0.15.
    rect->SetAnchors({safeArea.x / screenWidth, safeArea.y / screenHeight + raise},
                     {(safeArea.x + safeArea.width) / screenWidth,
                      (safeArea.y + safeArea.height) / screenHeight});
}

}  // namespace Vantoril::UI::Layouts
