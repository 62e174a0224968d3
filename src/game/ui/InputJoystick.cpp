#include "game/ui/InputJoystick.hpp"

#include "framework/core/ServiceLocator.hpp"
#include "game/ui/OnScreenJoystick.hpp"
#include "game/views/CameraController.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/templates/ComponentRegistry.hpp"

namespace Lurkwood::UI {

using Platform::Vector2;
using Platform::Vector3;
using Vantoril::GameCore::ServiceLocator;
using Views::CameraController;

void InputJoystick::Initialize() {
    initialized = true;
    joystick = GetComponentInChildren<OnScreenJoystick>(true);
    if (!joystick) Platform::Log::Error(Describe() + " has no OnScreenJoystick below it");
    cameraController = ServiceLocator::Get<CameraController>();
}

CameraController* InputJoystick::FindRig() {
    // The rig of a level loaded after this HUD registers later; the one of
    // an unloaded level reads as gone.
    if (!cameraController) cameraController = ServiceLocator::TryGet<CameraController>();
    return cameraController.Get();
}

void InputJoystick::GetInput() {
    if (!initialized) Initialize();
    const OnScreenJoystick* stick = joystick.Get();
    // Without the widget the devices still steer: it only shows the stick.
    const Vector2 input = stick ? stick->Direction() : Platform::Input::Joystick();
    CameraController* rig = FindRig();

    if (rig && rig->FpsCameraOn()) {
        rig->MoveFps(input);
        direction = {0, 0, 0};
        return;
    }
    if (input == Vector2(0, 0)) {
        direction = {0, 0, 0};
        return;
    }
    // With no camera to go by, the world's axes stand in for its view.
    const Platform::Camera* view = rig ? rig->Cam() : nullptr;
    cameraForward = view ? Views::FlatForward(view->transform()) : Platform::Vectors::Forward;
    // Only the forward is flattened: the right axis is the camera's own, so
    // a rolled camera walks sideways along its tilted right.
    const Vector3 right = view ? view->transform().Right() : Platform::Vectors::Right;
    direction = input.x * right + input.y * cameraForward;
}

void RegisterJoystickComponents() {
    Platform::ComponentRegistry::Register<InputJoystick>("InputJoystick");
    Platform::ComponentRegistry::Register<OnScreenJoystick>("OnScreenJoystick");
}

}  // namespace Lurkwood::UI
