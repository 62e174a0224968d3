#pragma once
// Turns the joystick into a world direction relative to the main camera, for
// the player character to walk by. It reads the on-screen joystick among its
// children and takes the camera rig from the service registry. While the
// rig's first-person camera is on, the joystick flies that camera instead and
// the direction stays zero.
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Lurkwood::Views {
class CameraController;
}

namespace Lurkwood::UI {

class OnScreenJoystick;

class InputJoystick final : public Platform::Component {
public:
    void Initialize();
    // Computes this frame's Direction; once per frame, by the character.
    void GetInput();

    // The stick's y along the camera's flattened forward and x along the
    // camera's right axis as it is, as long as the stick is tilted.
    const Platform::Vector3& Direction() const { return direction; }

    OnScreenJoystick* Joystick() const { return joystick.Get(); }
    Views::CameraController* CameraRig() const { return cameraController.Get(); }

private:
    Views::CameraController* FindRig();

    Platform::Ref<OnScreenJoystick> joystick;
    Platform::Ref<Views::CameraController> cameraController;
    Platform::Vector3 direction{0, 0, 0};
    Platform::Vector3 cameraForward{0, 0, 1};
    bool initialized = false;
};

// Registers the joystick components for templates under their type names:
// InputJoystick, OnScreenJoystick. Call once at start-up, before templates
// are loaded; calling again is harmless.
void RegisterJoystickComponents();

}  // namespace Lurkwood::UI
