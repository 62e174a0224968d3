#pragma once
// The player's star total on screen, kept up to date from the event bus's
// StarChanged while it is shown.
//
// Authored field: "star" (the Text that shows the number).
#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
class Text;
}  // namespace Platform

namespace Lurkwood::UI {

class StartCounter final : public Platform::Component {
public:
    Platform::Text* star = nullptr;

    void Read(Platform::FieldReader& fields);
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
};

}  // namespace Lurkwood::UI
