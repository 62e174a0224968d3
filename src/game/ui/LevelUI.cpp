/*
 * Shows one level's state on its button and starts that level when tapped. Initialize ties the
 * button to a level record, Refresh copies the record's state into the nodes and decides whether
 * the button pulses, and Update carries the pulse out. Refresh has to be called again after the
 * record changes, since nothing here listens for changes.
 */
#include "game/ui/LevelUI.hpp"

#include <cmath>
#include <numbers>

#include "framework/ads/Ads.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/LevelAdParameters.hpp"
#include "framework/levels/LevelData.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/ui/RippleButton.hpp"
#include "game/ui/SceneReload.hpp"
#include "game/ui/Star.hpp"
#include "game/views/ILevel.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Text.hpp"

namespace Lurkwood::UI {

using Vantoril::GameCore::ServiceLocator;

void LevelUI::Read(Platform::FieldReader& fields) {
    fields.Reference("hand", hand);
    fields.Reference("animator", animator);
    fields.Reference("index", index);
    fields.Reference("winBg", winBg);
    fields.Reference("lockBg", lockBg);
    fields.Reference("check", check);
    fields.Reference("current", current);
    fields.Reference("button", button);
    fields.Reference("stars", stars);
}

void LevelUI::Initialize(Vantoril::LevelSystem::LevelData& level) {
    data = &level;
    if (index) index->SetText(level.AnalyticsId());
    // Input scripts click buttons by name.
    gameObject().SetName(ButtonName(level));
    // The bound flag keeps a second Initialize from subscribing twice; the new level record is
    // taken over all the same.
    if (button && !bound) {
        button->OnClick += {this, &LevelUI::OnClicked};
        bound = true;
    }
}

void LevelUI::CleanUp() {
    if (button && bound) button->OnClick -= {this, &LevelUI::OnClicked};
    bound = false;
}

std::string LevelUI::ButtonName(const Vantoril::LevelSystem::LevelData& level) {
    return "Level " + level.Id();
}

bool LevelUI::IsCurrent() const {
    return data && data->IsCurrent();
}

void LevelUI::Refresh() {
    if (!data) return;
    const bool unlocked = data->Unlocked();
    if (winBg) winBg->SetActive(unlocked);
    if (lockBg) lockBg->SetActive(!unlocked);
    if (check) check->SetActive(data->FullStar());
    ToggleHand(false);
    // Locked and fully starred levels stand still; open ones with stars left to earn pulse.
    if (!unlocked || data->FullStar())
        StopAnimation();
    else
        animating = true;
    const bool isCurrent = IsCurrent();
    if (current) current->SetActive(isCurrent);
    if (button) button->SetInteractable(unlocked && !isCurrent);
    const int earned = data->Star();
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        stars[i]->gameObject().SetActive(unlocked);
        // Lights the marks below the earned count: with two stars, indexes 0 and 1 are lit and 2
        // is not.
        stars[i]->Set(static_cast<int>(i) < earned, false, false);
    }
}

// Resets the scale as well, because the pulse may stop at any size and Update no longer touches
// it.
void LevelUI::StopAnimation() {
    animating = false;
    if (animator) animator->transform().SetLocalScale({1, 1, 1});
}

void LevelUI::Update() {
    if (!animating || !animator) return;
    // One full sine wave takes kPulseSeconds, so the scale swings between 0.96 and 1.04 and peaks
    // 0.3 seconds into each 1.2 second cycle. The phase comes from the common clock, not from a
    // counter per button, so all pulsing buttons move in step.
    const double phase = Platform::Time::RealTime() * 2 * std::numbers::pi / kPulseSeconds;
    const float s = 1 + kPulse * static_cast<float>(std::sin(phase));
    animator->transform().SetLocalScale({s, s, 1});
}

void LevelUI::ToggleHand(bool on) {
    if (hand) hand->SetActive(on);
}

void LevelUI::OnClicked() {
    // The button is off for these; a keyboard or script press must not slip by.
    if (!data || !data->Unlocked() || IsCurrent()) return;
    data->OnLevelStop();
    auto* level = ServiceLocator::TryGet<Views::ILevel>();
    Vantoril::LevelSystem::LevelData* playing = level ? level->GetLevelData() : nullptr;
    // The interstitial is judged by the level being left, not the tapped one; leaving a tutorial
    // level, or having no level in play, skips it.
    if (playing && !playing->Tutorial() &&
        Vantoril::AdsSystem::Ads::IsInterstitialAvailable(
            playing->Index(), Vantoril::LevelSystem::LevelAdParameters(playing)))
        Vantoril::AdsSystem::Ads::ShowInterstitial(
            Vantoril::LevelSystem::LevelAdParameters(playing));
    // The choice must be recorded before the reload, which starts the scene afresh.
    if (auto* catalogue = ServiceLocator::TryGet<Vantoril::LevelSystem::LevelManager>())
        catalogue->SetCurrentLevel(data);
    ReloadGameScene();
}

}  // namespace Lurkwood::UI
