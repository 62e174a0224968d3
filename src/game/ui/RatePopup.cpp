/*
 * Takes one rating per showing. A tap on a star arrives in OnStarClicked, which lights the row and
 * starts the routine that closes the popup after a delay. The rated flag, cleared in BeforeShow,
 * shuts out further taps and the later button while that delay runs.
 */
#include "game/ui/RatePopup.hpp"

#include "framework/utils/StoreUtils.hpp"
#include "game/ui/RateStar.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/Button.hpp"

namespace Lurkwood::UI {

void RatePopup::Read(Platform::FieldReader& fields) {
    BasePopup::Read(fields);
    fields.Reference("stars", stars);
    fields.Reference("laterBtn", laterBtn);
}

void RatePopup::AfterInstantiate() {
    // The index follows the authored order, and both the lighting and the store test depend on it.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        stars[i]->Index = static_cast<int>(i);
        stars[i]->Bind();
        stars[i]->OnClicked += {this, &RatePopup::OnStarClicked};
    }
    if (laterBtn) laterBtn->OnClick += {this, &RatePopup::OnLaterClicked};
}

void RatePopup::BeforeShow(const std::any&) {
    for (RateStar* star : stars) star->Set(false);
    rated = false;
}

void RatePopup::CleanUp() {
    for (RateStar* star : stars) {
        star->OnClicked -= {this, &RatePopup::OnStarClicked};
        star->Unbind();
    }
    if (laterBtn) laterBtn->OnClick -= {this, &RatePopup::OnLaterClicked};
}

void RatePopup::OnLaterClicked() {
    if (!rated) Close();
}

void RatePopup::OnStarClicked(RateStar& tapped) {
    if (rated) return;
    rated = true;
    // A tap on the third star (index 2) lights 0 to 2 and darkens 3 and 4.
    for (RateStar* star : stars) star->Set(star->Index <= tapped.Index);
    StartRoutine(CloseAfterRating(tapped.Index));
}

Platform::Routine RatePopup::CloseAfterRating(int index) {
    // Real time: the prompt also closes while the game's clock stands still.
    co_await Platform::WaitRealtime{kCloseDelay};
    // Index 4 opens the store; index 3 just closes the prompt.
    if (index >= kStoreStarIndex) Vantoril::Utils::StoreUtils::OpenStore();
    Close();
}

}  // namespace Lurkwood::UI
