#pragma once
// The level's side of the development overlay: a few lines of what is going on
// (frames per second, the level, its phase, the pursuer whose turn it is)
// and the buttons that end the level with a chosen result or switch to the
// first-person camera. It lives beside DebugCanvas, so it exists only in a
// development run.
//
// Authored fields: "stats" (a text), and the optional buttons "win3Btn",
// "win2Btn", "win1Btn", "win0Btn", "loseBtn", "fpsCamBtn".
#include <array>
#include <string>

#include "game/views/PursuerTurn.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class Button;
class FieldReader;
class Text;
}  // namespace Platform

namespace Lurkwood::Views {
class ILevel;
}

namespace Lurkwood::UI {

class DevPanel final : public Platform::Component {
public:
    Platform::Text* stats = nullptr;
    std::array<Platform::Button*, 4> winBtns{};  // by stars: 0, 1, 2, 3
    Platform::Button* loseBtn = nullptr;
    Platform::Button* fpsCamBtn = nullptr;

    void Read(Platform::FieldReader& fields);
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Win0();
    void Win1();
    void Win2();
    void Win3();
    void Lose();
    // Toggles the first-person camera; the countdown stands still while it is on.
    void FpsCam();

    // The lines the overlay shows now.
    std::string StatsLine() const;
    float FramesPerSecond() const { return fps; }

private:
    Views::ILevel* CurrentLevel() const;
    void OnTurn(const Views::PursuerTurn& turn);
    void Follow(Views::ILevel* level);
    void Bind(bool on);

    Platform::Ref<Platform::Component> followed;  // the level whose turns are shown
    std::string turn;
    float fps = 0;
    bool bound = false;
};

}  // namespace Lurkwood::UI
