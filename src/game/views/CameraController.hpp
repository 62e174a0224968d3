#pragma once
// The level's camera rig. It slides over the ground plane after its target
// (the player, then each pursuer in turn) and eases the main camera's field
// of view toward the zoom it was given; the cameras themselves keep their
// authored height and angle under the rig. It also owns a first-person
// camera that can be switched on instead of the main one and flown with the
// joystick.
//
// Authored fields: "delayFollow" (seconds, at least 0), "cam" and "fpsCam"
// (objects carrying a Camera).
#include "platform/math/Math.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class FieldReader;
}

namespace Lurkwood::Views {

class CameraController final : public Platform::Component {
public:
    static constexpr float kSmoothTime = 0.3f;
    static constexpr float kZoomFieldOfView = 45;
    static constexpr float kFpsMoveSpeed = 3;   // units per second at full tilt
    static constexpr float kFpsTurnSpeed = 60;  // degrees per second at full tilt

    // Takes the main camera's field of view as the zoom to hold, starts the
    // opening pause and makes the first-person camera a root object, off.
    void Initialize();
    // Follows `followed` (null: stays where it is) at `offset`; the offset's
    // height does not count, the rig keeps to the ground plane.
    void SetTarget(Platform::Transform* followed, const Platform::Vector3& offset = {0, 0, 0});
    // The end-of-level close-up.
    void Zoom() {
        zoom = kZoomFieldOfView;
        zoomedIn = true;
    }
    // Exactly one of the two cameras is enabled afterwards.
    void ToggleFpsCamera(bool on);
    // Flies the first-person camera with a joystick direction for one frame:
    // y along its ground-plane forward, x turns it about the vertical.
    void MoveFps(const Platform::Vector2& direction);

    Platform::Camera* Cam() const { return cam.Get(); }
    Platform::Camera* FpsCam() const { return fpsCam.Get(); }
    // For rigs put together in code; templates author them.
    void SetCameras(Platform::Camera* main, Platform::Camera* firstPerson);
    bool FpsCameraOn() const;

    Platform::Transform* Target() const;
    const Platform::Vector3& Offset() const { return offset; }
    float TargetZoom() const { return zoom; }
    float DelayFollow() const { return delayFollow; }
    void SetDelayFollow(float seconds);

    ~CameraController() override;
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Read(Platform::FieldReader& fields);

private:
    // The main camera's view adapts to a new screen (its CameraExtra, when
    // it has one); the zoom to hold becomes that view unless the close-up
    // was asked for.
    void OnScreenSizeChanged();

    float delayFollow = 1.0f;
    Platform::Camera* authoredCam = nullptr;  // bound by the template loader
    Platform::Camera* authoredFpsCam = nullptr;
    Platform::Ref<Platform::Camera> cam;
    Platform::Ref<Platform::Camera> fpsCam;
    Platform::Ref<Platform::GameObject> target;
    Platform::Vector3 offset{0, 0, 0};
    Platform::Vector3 targetPos{0, 0, 0};
    Platform::Vector3 vel{0, 0, 0};
    float zoom = 60;
    float velZoom = 0;
    double startTime = 0;
    bool initialized = false;
    bool zoomedIn = false;
};

// The ground-plane direction a view looks along. A view straight down (or
// up) has none, so the top of the screen stands in for it there.
Platform::Vector3 FlatForward(const Platform::Transform& view);

// Registers the camera components for templates under their type names:
// CameraController, KeepFollow. Call once at start-up, before templates are
// loaded; calling again is harmless.
void RegisterCameraComponents();

}  // namespace Lurkwood::Views
