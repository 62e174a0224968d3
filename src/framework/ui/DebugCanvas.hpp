#pragma once
// The development panel (end the level with a chosen result, switch the
// camera, unlock everything, add stars). The shipped game carries none: the
// panel destroys its own object the moment it is created, before any of its
// buttons can be reached. A development run (DevelopmentMode) keeps it as
// an overlay; the game's own panel component binds the buttons that reach
// the level and its camera, this one the ones the framework can serve.
//
// Authored fields: "panel" (the node holding the buttons), and the optional
// buttons "showBtn" (shows or hides the panel), "unlockAllBtn", "addStarBtn".
#include "platform/scene/Component.hpp"

namespace Platform {
class Button;
class FieldReader;
class GameObject;
}  // namespace Platform

namespace Vantoril::UI {

class DebugCanvas final : public Platform::Component {
public:
    static constexpr int kStarsAdded = 3;

    Platform::GameObject* panel = nullptr;
    Platform::Button* showBtn = nullptr;
    Platform::Button* unlockAllBtn = nullptr;
    Platform::Button* addStarBtn = nullptr;

    void Read(Platform::FieldReader& fields);
    void Awake() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    void ToggleShown();
    // Opens every chapter (as a free unlock) and marks every level passed
    // without adding stars.
    void UnlockAll();
    void AddStar();

private:
    void Bind(bool on);
    bool bound = false;
};

}  // namespace Vantoril::UI
