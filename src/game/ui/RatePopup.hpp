#pragma once
// The rating prompt after the fourth win: five stars, of which one tap is
// taken per showing. The tapped star and those before it light; a real-time
// second later the prompt closes, opening the store page first when the
// tap was on the fifth star (or any later one an author adds). "Later"
// closes it only before a tap.
//
// Authored fields: "stars" (the RateStar objects, left to right),
// "laterBtn" (the Button that answers later), plus those of BasePopup.
#include <vector>

#include "framework/ui/BasePopup.hpp"
#include "platform/time/Routine.hpp"

namespace Platform {
class Button;
}

namespace Lurkwood::UI {

class RateStar;

class RatePopup final : public Vantoril::UI::Popups::BasePopup {
public:
    static constexpr int kStoreStarIndex = 4;
    static constexpr float kCloseDelay = 1.0f;

    std::vector<RateStar*> stars;
    Platform::Button* laterBtn = nullptr;

    void Read(Platform::FieldReader& fields);

    void AfterInstantiate() override;
    void BeforeShow(const std::any& data) override;
    void OnBack() override { OnLaterClicked(); }
    void CleanUp() override;
    void OnLaterClicked();
    bool Rated() const { return rated; }

private:
    void OnStarClicked(RateStar& star);
    Platform::Routine CloseAfterRating(int index);

    bool rated = false;
};

}  // namespace Lurkwood::UI
