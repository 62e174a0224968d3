#pragma once
// The level's hint picture. "Got it" replays the level once it has ended (the
// hint came after a loss) and otherwise returns to the running level, whose
// controls resume. A level whose picture cannot be read shows the
// placeholder node instead.
//
// Authored fields: "image" (the Image that shows the picture), "placeholder"
// (node shown without a picture), "gotItBtn" (Button), plus those of
// BasePopup.
#include "framework/ui/BasePopup.hpp"

namespace Platform {
class Button;
class Image;
}  // namespace Platform

namespace Lurkwood::UI {

class HintPopup final : public Vantoril::UI::Popups::BasePopup {
public:
    Platform::Image* image = nullptr;
    Platform::GameObject* placeholder = nullptr;
    Platform::Button* gotItBtn = nullptr;

    void Read(Platform::FieldReader& fields);

    void AfterInstantiate() override;
    void BeforeShow(const std::any& data) override;
    void OnBack() override { OnGotIt(); }
    void CleanUp() override;

    void OnGotIt();
    bool PictureShown() const { return pictureShown; }

private:
    bool pictureShown = false;
};

}  // namespace Lurkwood::UI
