/*
 * Keeps the main camera framed on the level's play areas while a rig follows a target. Initialize
 * reads the field of view, gathers the area corners and places the camera; LateUpdate then eases
 * the rig and the field of view and places the camera from both. PlaceMainCamera does that
 * placing, also when the screen or the margins change, so these share `distance` and the rig's
 * position. A first-person camera is moved by MoveFps and is enabled in turn with the main one.
 * SetCameras or the authored fields must supply the cameras before Initialize.
 */
#include "game/views/CameraController.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "framework/utils/CameraExtra.hpp"
#include "game/views/KeepFollow.hpp"
#include "game/views/PlayArea.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/ComponentRegistry.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"

namespace Lurkwood::Views {

namespace {

using Platform::Vector3;

Vector3 Flatten(const Vector3& v) {
    return {v.x, 0, v.z};
}

}  // namespace

// A camera looking straight down has forward (0, -1, 0), which flattens to nothing and has no
// direction to normalise; its up vector, which then lies level, is used instead.
Vector3 FlatForward(const Platform::Transform& view) {
    constexpr float kMinLength = 1e-4f;
    const Vector3 forward = Flatten(view.Forward());
    if (Platform::Magnitude(forward) > kMinLength) return Platform::Normalized(forward);
    return Platform::Normalized(Flatten(view.Up()));
}

CameraController::~CameraController() {
    Platform::Screen::SizeChanged().RemoveOwner(this);
}

void CameraController::OnDestroy() {
    Platform::Screen::SizeChanged().RemoveOwner(this);
}

void CameraController::OnScreenSizeChanged() {
    Platform::Camera* main = cam.Get();
    if (!main) return;
    // Runs before the field of view is read, so that screenFov takes up whatever it sets.
    if (auto* extra = main->GetComponent<Vantoril::Utils::CameraExtra>()) extra->Apply();
    screenFov = main->FieldOfView();
    PlaceMainCamera(false);
    // During a close-up `zoom` is left alone, as the screen's view would otherwise replace the
    // close-up's goal.
    if (!zoomedIn) {
        zoom = main->FieldOfView();
        velZoom = 0;
    }
}

void CameraController::Awake() {
    if (authoredCam) cam = authoredCam;
    if (authoredFpsCam) fpsCam = authoredFpsCam;
}

void CameraController::SetCameras(Platform::Camera* main, Platform::Camera* firstPerson) {
    cam = main;
    fpsCam = firstPerson;
}

void CameraController::Initialize() {
    if (Platform::Camera* main = cam.Get())
        zoom = screenFov = main->FieldOfView();
    else
        Platform::Log::Error(Describe() + " has no main camera");
    startTime = Platform::Time::GameTime();
    initialized = true;
    zoomedIn = false;
    // Removed before it is added, so that a second Initialize leaves one subscription.
    Platform::Screen::SizeChanged().RemoveOwner(this);
    Platform::Screen::SizeChanged() +=
        Platform::Listener<>(this, &CameraController::OnScreenSizeChanged);
    vel = {0, 0, 0};
    velZoom = 0;
    // Flown on its own, it must not ride along with the rig.
    if (Platform::Camera* fps = fpsCam.Get()) fps->gameObject().SetParent(nullptr, true);
    ToggleFpsCamera(false);
    distance = 0;
    FindPlayAreas();
    PlaceMainCamera(false);
}

void CameraController::FindPlayAreas() {
    // An area without corners adds nothing; if none has corners the frame stays empty and
    // PlaceMainCamera does not move the camera.
    frame.clear();
    for (const PlayArea* area : gameObject().Root()->GetComponentsInChildren<PlayArea>())
        if (const auto corners = area->Corners())
            frame.insert(frame.end(), corners->begin(), corners->end());
}

float CameraController::GoalDistance(const Vantoril::Utils::ViewFraming& framing,
                                     const Platform::Camera& main) const {
    const auto extent = Vantoril::Utils::ExtentOf(screenFov, main.Aspect(), margins);
    // std::clamp needs minDistance no greater than maxDistance, which SetDistanceLimits ensures
    // and Read checks. With limits 10 and 40, a fit of 55 gives 40.
    const float whole = std::clamp(framing.FitDistance(extent), minDistance, maxDistance);
    if (!zoomedIn) return whole;
    // A close-up may go nearer than minDistance but not farther than the whole view.
    return std::min(whole, framing.DistanceFor(transform().Position(), closeUpDistance));
}

// The distance comes from the screen's view and the place from the current
// one: during a close-up the narrower view shows less, centred on the rig
// unless that would show past the area. Only a close-up eases the distance;
// a new screen gets its framing at once.
void CameraController::PlaceMainCamera(bool ease) {
    Platform::Camera* main = cam.Get();
    if (frame.empty() || !main || main->Orthographic()) return;
    const Vantoril::Utils::ViewFraming framing(main->transform().Rotation(), frame);
    const float goal = GoalDistance(framing, *main);
    if (ease) {
        distance = Platform::SmoothDamp(distance, goal, velDistance, kSmoothTime,
                                        Platform::Time::DeltaTime());
    } else {
        distance = goal;
        // Any speed left from easing would carry into the next eased step.
        velDistance = 0;
    }
    const auto extent = Vantoril::Utils::ExtentOf(main->FieldOfView(), main->Aspect(), margins);
    main->transform().SetPosition(framing.Place(extent, distance, transform().Position()));
}

void CameraController::SetTarget(Platform::Transform* followed, const Vector3& value) {
    offset = value;
    // Keeps a handle to the object, not the transform's address, so Target and LateUpdate ask each
    // time whether it is still there; null stops the following.
    target = followed ? &followed->gameObject() : nullptr;
}

Platform::Transform* CameraController::Target() const {
    Platform::GameObject* followed = target.Get();
    return followed ? &followed->transform() : nullptr;
}

void CameraController::SetDistanceLimits(float nearest, float farthest) {
    minDistance = std::max(nearest, 0.01f);
    // Uses the already corrected minDistance, so nearest 20 with farthest 5 gives 20 for both.
    maxDistance = std::max(farthest, minDistance);
}

void CameraController::SetMargins(const Vantoril::Utils::ScreenMargins& value) {
    margins = value;
    PlaceMainCamera(false);
}

void CameraController::SetDelayFollow(float seconds) {
    delayFollow = std::max(seconds, 0.0f);
}

void CameraController::ToggleFpsCamera(bool on) {
    if (Platform::Camera* fps = fpsCam.Get()) fps->SetEnabled(on);
    if (Platform::Camera* main = cam.Get()) main->SetEnabled(!on);
}

bool CameraController::FpsCameraOn() const {
    const Platform::Camera* fps = fpsCam.Get();
    return fps && fps->IsActiveAndEnabled();
}

void CameraController::MoveFps(const Platform::Vector2& direction) {
    Platform::Camera* fps = fpsCam.Get();
    if (!fps) return;
    Platform::Transform& t = fps->transform();
    const float dt = Platform::Time::DeltaTime();
    // The direction is level, so the camera keeps its height at each step.
    t.SetPosition(t.Position() + FlatForward(t) * (direction.y * kFpsMoveSpeed * dt));
    // About the world's vertical, so a pitched camera keeps its pitch and
    // never rolls however long it turns.
    const float degrees = direction.x * kFpsTurnSpeed * dt;
    t.SetRotation(Platform::AngleAxis(degrees, Platform::Vectors::Up) * t.Rotation());
}

void CameraController::LateUpdate() {
    if (!initialized) return;
    Platform::GameObject* followed = target.Get();
    // Counted from Initialize. Until the delay has passed, or without a target, neither the rig
    // nor the field of view eases, but the camera is still placed below.
    if (followed && Platform::Time::GameTime() - startTime >= delayFollow) {
        const Vector3 p = followed->transform().Position();
        // The offset's y plays no part: the rig is drawn to height 0 whatever the target's height.
        targetPos = {p.x + offset.x, 0, p.z + offset.z};
        const float dt = Platform::Time::DeltaTime();
        transform().SetPosition(
            Platform::SmoothDamp(transform().Position(), targetPos, vel, kSmoothTime, dt));
        if (Platform::Camera* main = cam.Get())
            main->SetFieldOfView(
                Platform::SmoothDamp(main->FieldOfView(), zoom, velZoom, kSmoothTime, dt));
    }
    // Comes after the rig and the field of view have moved, as it reads both.
    PlaceMainCamera(true);
}

void CameraController::Read(Platform::FieldReader& fields) {
    if (fields.Field("delayFollow", delayFollow) && delayFollow < 0)
        fields.Fail("delayFollow", "must be at least 0 seconds");
    fields.Reference("cam", authoredCam);
    fields.Reference("fpsCam", authoredFpsCam);
    const auto positive = [&fields](const char* key, float& value) {
        // The negated test also refuses a NaN, for which value > 0 is false.
        if (fields.Field(key, value) && !(value > 0))
            fields.Fail(key, "must be above 0 world units");
    };
    positive("minDistance", minDistance);
    positive("maxDistance", maxDistance);
    positive("closeUpDistance", closeUpDistance);
    // Checked once both limits have been read, so one authored limit is held against the other's
    // default.
    if (maxDistance < minDistance)
        fields.Fail("maxDistance",
                    "must be at least minDistance (" + std::to_string(minDistance) + ")");
    const auto margin = [&fields](const char* key, float& value) {
        constexpr float kMost = 0.4f;
        if (fields.Field(key, value) && !(value >= 0 && value <= kMost))
            fields.Fail(key, "must be a fraction of the screen from 0 to 0.4");
    };
    margin("marginTop", margins.top);
    margin("marginBottom", margins.bottom);
    margin("marginSides", margins.sides);
}

void RegisterCameraComponents() {
    Platform::ComponentRegistry::Register<CameraController>("CameraController");
    Platform::ComponentRegistry::Register<KeepFollow>("KeepFollow");
    Platform::ComponentRegistry::Register<PlayArea>("PlayArea");
}

}  // namespace Lurkwood::Views
