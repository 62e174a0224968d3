/*
 * Drives the countdown bar from the timer's change event. Initialize places the marks once from
 * the level's thresholds and subscribes; after that OnChanged updates the fill and the marks.
 * CleanUp must run before the timer goes away, because the subscription is held through a plain
 * pointer.
 */
#include "game/ui/LevelTimer.hpp"

#include "framework/core/Timer.hpp"
#include "framework/levels/LevelData.hpp"
#include "game/ui/Star.hpp"
#include "game/views/ILevel.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSlider.hpp"

namespace Lurkwood::UI {

namespace {

// Thresholds of the marks by index: one, two and three stars.
float Threshold(const Vantoril::LevelSystem::LevelData& data, std::size_t index) {
    switch (index) {
        case 0:
            return data.OneStar();
        case 1:
            return data.TwoStar();
        default:
            return data.ThreeStar();
    }
}

}  // namespace

void LevelTimer::Read(Platform::FieldReader& fields) {
    fields.Reference("slider", slider);
    fields.Field("width", width);
    fields.Reference("stars", stars);
}

void LevelTimer::Initialize(Views::ILevel& current) {
    CleanUp();
    level = &current;
    timer = current.PlayerTimer();
    const auto* data = current.GetLevelData();
    if (!timer || !data) {
        // Nothing has been subscribed at this point, so the pointer is cleared to keep CleanUp
        // from unsubscribing.
        timer = nullptr;
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    for (std::size_t i = stars.size(); i-- > 0;) {
        if (!stars[i]) continue;
        // The mark sits at its threshold's share of the level time: 15 of 60 seconds gives 0.25,
        // or x = 150 on a bar 600 wide. A level time of zero puts it at the start.
        SetStarPosition(*stars[i], data->Time() > 0 ? Threshold(*data, i) / data->Time() : 0);
        stars[i]->Set(true, data->Star() > static_cast<int>(i), false);
    }
    timer->OnChanged += {this, &LevelTimer::OnChanged};
    // Applies the timer's present state at once; otherwise bar and marks would wait for the first
    // change.
    OnChanged(*timer);
}

void LevelTimer::CleanUp() {
    if (timer) timer->OnChanged -= {this, &LevelTimer::OnChanged};
    timer = nullptr;
    level = nullptr;
}

void LevelTimer::OnChanged(Vantoril::GameCore::Timer& changed) {
    if (slider) slider->SetValue(changed.Duration > 0 ? changed.Remaining / changed.Duration : 0);
    const auto* data = level ? level->GetLevelData() : nullptr;
    if (!data) return;
    // Counts down from the last mark; testing before the decrement keeps the unsigned index from
    // wrapping below zero.
    for (std::size_t i = stars.size(); i-- > 0;)
        if (stars[i])
            stars[i]->Set(changed.Remaining >= Threshold(*data, i),
                          data->Star() > static_cast<int>(i), true);
}

void LevelTimer::SetStarPosition(Star& star, float fraction) {
    auto* rect = star.GetComponent<Platform::RectTransform>();
    if (!rect) return;
    Platform::Vector2 p = rect->AnchoredPosition();
    p.x = width * fraction;
    rect->SetAnchoredPosition(p);
}

}  // namespace Lurkwood::UI
