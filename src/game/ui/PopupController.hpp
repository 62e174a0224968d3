#pragma once
// The game's popup stack: the framework's, with nothing added.
#include "framework/ui/BasePopupController.hpp"

namespace Lurkwood::UI {

class PopupController final : public Vantoril::UI::Popups::BasePopupController {};

}  // namespace Lurkwood::UI
