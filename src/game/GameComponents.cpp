/*
 * Ties the game's layer names to their numbers, then runs one registration routine for each area
 * of the program: the platform's component sets first, then the framework's, then the game's own.
 * No component type is registered directly here, so a new set becomes known to the templates by
 * adding its routine to this list. Game's constructor calls this before it creates the engine and
 * loads the scene templates.
 */
#include "game/GameComponents.hpp"

#include "framework/core/SoundManager.hpp"
#include "framework/core/StartUpComponents.hpp"
#include "framework/inputs/InputComponents.hpp"
#include "framework/skins/Skin.hpp"
#include "framework/ui/UiWidgets.hpp"
#include "framework/utils/CameraExtra.hpp"
#include "game/ui/InputJoystick.hpp"
#include "game/ui/ListComponents.hpp"
#include "game/ui/UIController.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/GameStartUp.hpp"
#include "game/views/PlayerComponents.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/navigation/NavigationComponents.hpp"
#include "platform/physics/PhysicsComponents.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Layers.hpp"
#include "platform/ui/UiComponents.hpp"

namespace Lurkwood {

void RegisterGameComponents() {
    // Templates refer to a layer by the text and code by the constant: a template that says
    // "CanClimb" gets layer 8. Renaming or renumbering one side has to keep this pairing whole.
    Platform::Layers::Define("CanClimb", kCanClimbLayer);
    Platform::Layers::Define("Player", kPlayerLayer);
    Platform::Layers::Define("Ladder", kLadderLayer);
    Platform::Layers::Define("LadderWay", kLadderWayLayer);
    Platform::Layers::Define("Pursuer", kPursuerLayer);
    Platform::RegisterPhysicsComponents();
    Platform::RegisterNavigationComponents();
    Platform::RegisterRenderComponents();
    Platform::RegisterAnimationComponents();
    Platform::RegisterUiComponents();
    Vantoril::GameCore::RegisterSoundComponents();
    Vantoril::GameCore::RegisterStartUpComponents();
    Vantoril::SkinSystem::RegisterSkinComponents();
    Vantoril::Inputs::RegisterInputComponents();
    Vantoril::Utils::RegisterCameraExtra();
    Vantoril::UI::RegisterUiWidgets();
    Views::RegisterCameraComponents();
    Views::RegisterPlayerComponents();
    Views::RegisterGameStartUp();
    UI::RegisterJoystickComponents();
    UI::RegisterUIControllerComponents();
    UI::RegisterListComponents();
}

}  // namespace Lurkwood
