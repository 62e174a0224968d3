#pragma once
// One star of the rating prompt: lit or dark, and a tap on its button raises
// OnClicked with itself.
//
// Authored fields: "enableImage", "disableImage" (nodes), "button" (the
// Button it answers; its own object's when not given).
#include "platform/scene/Component.hpp"
#include "platform/scene/Event.hpp"

namespace Platform {
class Button;
class FieldReader;
class GameObject;
}  // namespace Platform

namespace Lurkwood::UI {

class RateStar final : public Platform::Component {
public:
    Platform::GameObject* enableImage = nullptr;
    Platform::GameObject* disableImage = nullptr;
    Platform::Button* button = nullptr;
    int Index = 0;
    Platform::Event<RateStar&> OnClicked;

    void Read(Platform::FieldReader& fields);
    void Bind();
    void Unbind();

    void Set(bool on);
    bool Lit() const;
    void OnRate() { OnClicked.Raise(*this); }
};

}  // namespace Lurkwood::UI
