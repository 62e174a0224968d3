#pragma once
// The level's camera rig. It slides over the ground plane after its target
// (the player, then each pursuer in turn) and eases the main camera's field
// of view toward the zoom it was given. It also owns a first-person camera
// that can be switched on instead of the main one and flown with the
// joystick.
//
// In a level whose ground is marked as a PlayArea, the main camera keeps its
// authored angle but not its place: it stands as near as shows the whole
// area on this screen, within its distance limits, so a narrow phone sees
// the yard's width and a wide window its depth. While the area fits, the
// camera holds it in the middle of the screen wherever the rig goes; where
// it does not (a yard beyond the farthest distance, or the end-of-level
// close-up, which also eases the camera nearer the rig's spot), the camera
// looks at the rig's spot as far as the area still reaches the screen's
// edges. Without a play area the main camera stays where it was authored
// under the rig.
//
// Authored fields: "delayFollow" (seconds, at least 0), "cam" and "fpsCam"
// (objects carrying a Camera), "minDistance" and "maxDistance" (the main
// camera's distance to the play area's middle along its view, above 0),
// "closeUpDistance" (the end-of-level close-up comes at most this far from
// the rig's spot, above 0),
// "marginTop", "marginBottom" and "marginSides" (the screen edges kept
// clear of the play area, as fractions of the screen's shorter side, from 0
// up to 0.4).
#include <vector>

#include "framework/utils/ViewFraming.hpp"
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

    // The main camera's distance to the play area's middle along its view
    // (0 while there is no play area).
    float ViewDistance() const { return distance; }
    // For rigs put together in code; a farthest below the nearest is taken
    // as the nearest.
    void SetDistanceLimits(float nearest, float farthest);
    // The corners of the play areas the main camera keeps in view.
    const std::vector<Platform::Vector3>& Frame() const { return frame; }
    const Vantoril::Utils::ScreenMargins& Margins() const { return margins; }
    // The main camera is framed anew at once: a picture drawn without the
    // interface has no edges to keep clear.
    void SetMargins(const Vantoril::Utils::ScreenMargins& value);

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
    // Gathers the play areas of the level the rig is in.
    void FindPlayAreas();
    // The distance the screen and the limits give, nearer for a close-up.
    float GoalDistance(const Vantoril::Utils::ViewFraming& framing,
                       const Platform::Camera& main) const;
    // Puts the main camera where it shows the play area, looking at the rig,
    // easing its distance toward the goal or taking it at once.
    void PlaceMainCamera(bool ease);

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
    // The view the screen gives, before any close-up: the camera's distance
    // is chosen for it, so a close-up comes nearer instead of being undone.
    float screenFov = 60;
    float minDistance = 8;
    float maxDistance = 60;
    float closeUpDistance = 16;
    float distance = 0;
    float velDistance = 0;
    Vantoril::Utils::ScreenMargins margins;
    std::vector<Platform::Vector3> frame;
    double startTime = 0;
    bool initialized = false;
    bool zoomedIn = false;
};

// The ground-plane direction a view looks along. A view straight down (or
// up) has none, so the top of the screen stands in for it there.
Platform::Vector3 FlatForward(const Platform::Transform& view);

// Registers the camera components for templates under their type names:
// CameraController, KeepFollow, PlayArea. Call once at start-up, before templates are
// loaded; calling again is harmless.
void RegisterCameraComponents();

}  // namespace Lurkwood::Views
