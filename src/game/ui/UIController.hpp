#pragma once
// The root of the in-level user interface: it owns the joystick the player
// character walks by and the in-level controls, and hears the level's end.
// The game-scene start-up initialises it once the level exists and is
// registered, then registers it as the UIController service.
//
// Authored fields: "winParticle" (an effect object switched on when a level
// is won), "unlockParticle" (an interface burst, UiBurst, played at the
// chapter block that was unlocked).
#include "game/ui/LevelControls.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class FieldReader;
class GameObject;
class RectTransform;
class UiBurst;
}  // namespace Platform
namespace Lurkwood::Views {
class ILevel;
}

namespace Lurkwood::UI {

class InputJoystick;
class PopupController;

// How a level's end is answered on screen.
enum class LevelResult {
    None,  // not ended yet
    Win,
    Hint,  // a loss on one of the first levels: the level's hint, for free
    Lose,
};

class UIController final : public Platform::Component {
public:
    ~UIController() override;

    Platform::GameObject* winParticle = nullptr;
    Platform::UiBurst* unlockParticle = nullptr;

    void Read(Platform::FieldReader& fields);

    void Initialize();
    void CleanUp();

    InputJoystick* GetInputJoystick() const { return joystick.Get(); }
    // The stack of the level's screens; null in a level without one.
    PopupController* GetPopupController() const { return popups.Get(); }
    LevelControls& Controls() { return controls; }
    const LevelControls& Controls() const { return controls; }
    LevelResult Result() const { return result; }
    // Plays the unlock burst over `block` (the unlocked chapter's rectangle),
    // drawn over the screens and following the block as the list moves. The
    // one authored burst starts again, so repeated unlocks leave no copies.
    void PlayUnlockParticle(Platform::RectTransform* block);
    int UnlockParticlesPlayed() const { return unlockParticlesPlayed; }

    void Update() override;

private:
    void OnMainEnd(bool win);
    void OnBack();

    Platform::Ref<InputJoystick> joystick;
    Platform::Ref<PopupController> popups;
    LevelControls controls;
    Views::ILevel* level = nullptr;
    LevelResult result = LevelResult::None;
    int unlockParticlesPlayed = 0;
};

// Registers UIController for templates. Calling again is harmless.
void RegisterUIControllerComponents();

}  // namespace Lurkwood::UI
