#include "game/views/CameraController.hpp"

#include <algorithm>
#include <cmath>

#include "framework/utils/CameraExtra.hpp"
#include "game/views/KeepFollow.hpp"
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
    if (auto* extra = main->GetComponent<Vantoril::Utils::CameraExtra>()) extra->Apply();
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
        zoom = main->FieldOfView();
    else
        Platform::Log::Error(Describe() + " has no main camera");
    startTime = Platform::Time::GameTime();
    initialized = true;
    zoomedIn = false;
    Platform::Screen::SizeChanged().RemoveOwner(this);
    Platform::Screen::SizeChanged() +=
        Platform::Listener<>(this, &CameraController::OnScreenSizeChanged);
    vel = {0, 0, 0};
    velZoom = 0;
    // Flown on its own, it must not ride along with the rig.
    if (Platform::Camera* fps = fpsCam.Get()) fps->gameObject().SetParent(nullptr, true);
    ToggleFpsCamera(false);
}

void CameraController::SetTarget(Platform::Transform* followed, const Vector3& value) {
    offset = value;
    target = followed ? &followed->gameObject() : nullptr;
}

Platform::Transform* CameraController::Target() const {
    Platform::GameObject* followed = target.Get();
    return followed ? &followed->transform() : nullptr;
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
    t.SetPosition(t.Position() + FlatForward(t) * (direction.y * kFpsMoveSpeed * dt));
    // About the world's vertical, so a pitched camera keeps its pitch and
    // never rolls however long it turns.
    const float degrees = direction.x * kFpsTurnSpeed * dt;
    t.SetRotation(Platform::AngleAxis(degrees, Platform::Vectors::Up) * t.Rotation());
}

void CameraController::LateUpdate() {
    Platform::GameObject* followed = target.Get();
    if (!initialized || !followed) return;
    if (Platform::Time::GameTime() - startTime < delayFollow) return;

    const Vector3 p = followed->transform().Position();
    targetPos = {p.x + offset.x, 0, p.z + offset.z};
    const float dt = Platform::Time::DeltaTime();
    transform().SetPosition(
        Platform::SmoothDamp(transform().Position(), targetPos, vel, kSmoothTime, dt));
    if (Platform::Camera* main = cam.Get())
        main->SetFieldOfView(
            Platform::SmoothDamp(main->FieldOfView(), zoom, velZoom, kSmoothTime, dt));
}

void CameraController::Read(Platform::FieldReader& fields) {
    if (fields.Field("delayFollow", delayFollow) && delayFollow < 0)
        fields.Fail("delayFollow", "must be at least 0 seconds");
    fields.Reference("cam", authoredCam);
    fields.Reference("fpsCam", authoredFpsCam);
}

void RegisterCameraComponents() {
    Platform::ComponentRegistry::Register<CameraController>("CameraController");
    Platform::ComponentRegistry::Register<KeepFollow>("KeepFollow");
}

}  // namespace Lurkwood::Views
