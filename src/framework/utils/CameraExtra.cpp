/*
 * Adjusts a camera's field of view or orthographic size to the screen's aspect. Awake finds the
 * camera, has Setup record its authored values and subscribes Apply to size changes. Each Apply
 * starts again from those recorded values and lets KeepHorizontalFov correct them for screens
 * outside the reference aspects.
 */
#include "framework/utils/CameraExtra.hpp"

#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/render/Screen.hpp"
#include "platform/templates/ComponentRegistry.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Vantoril::Utils {

// Half the view's width at unit depth is the tangent of the half-angle times the aspect, so the
// tangent is scaled and not the angle: 90 degrees at aspect 0.5 gives about 53, not 45.
float CameraExtra::VFov2HFov(float verticalDegrees, float aspect) {
    return glm::degrees(2 * std::atan(std::tan(glm::radians(verticalDegrees) / 2) * aspect));
}

float CameraExtra::HFov2VFov(float horizontalDegrees, float aspect) {
    return glm::degrees(2 * std::atan(std::tan(glm::radians(horizontalDegrees) / 2) / aspect));
}

CameraExtra::~CameraExtra() {
    Platform::Screen::SizeChanged().RemoveOwner(this);
}

void CameraExtra::Awake() {
    if (auto* camera = GetComponent<Platform::Camera>()) {
        Setup(*camera);
        // Removing this owner first keeps a repeated Awake from subscribing Apply twice.
        Platform::Screen::SizeChanged().RemoveOwner(this);
        Platform::Screen::SizeChanged() += Platform::Listener<>(this, &CameraExtra::Apply);
    } else {
        Platform::Log::Error(Describe() + " has no Camera on its object");
    }
}

void CameraExtra::OnDestroy() {
    // The listener holds a pointer to this component, so it has to be gone before the component
    // is; the destructor does the same.
    Platform::Screen::SizeChanged().RemoveOwner(this);
}

void CameraExtra::Setup(Platform::Camera& camera) {
    // Recorded only once, as a later call would read values Apply has already changed and take
    // them for the authored ones.
    if (!setup) {
        setup = true;
        cam = &camera;
        originalFov = camera.FieldOfView();
        originalOrthoSize = camera.OrthographicSize();
    }
    Apply();
}

void CameraExtra::Apply() {
    if (!cam) return;
    // Both values are restored first, so a screen that has come back between the reference aspects
    // gets the authored view again.
    cam->SetFieldOfView(originalFov);
    cam->SetOrthographicSize(originalOrthoSize);
    if (keepMinHorizontalFov) KeepHorizontalFov(minReferenceAspect.x / minReferenceAspect.y, true);
    if (keepMaxHorizontalFov) KeepHorizontalFov(maxReferenceAspect.x / maxReferenceAspect.y, false);
}

void CameraExtra::KeepHorizontalFov(float refAspect, bool min) {
    const float aspect = cam->Aspect();
    // With `min` only screens narrower than the reference go on, otherwise only wider ones.
    // Orthographic size 5 with reference 9:16 on a 9:20 screen becomes 5 * 0.5625 / 0.45 = 6.25,
    // which keeps the half-width at 2.8125.
    if (min ? !(aspect < refAspect) : !(aspect > refAspect)) return;
    if (cam->Orthographic())
        cam->SetOrthographicSize(originalOrthoSize * refAspect / aspect);
    else
        cam->SetFieldOfView(HFov2VFov(VFov2HFov(originalFov, refAspect), aspect));
}

void CameraExtra::Read(Platform::FieldReader& fields) {
    auto positive = [&fields](const char* key, const Platform::Vector2& aspect) {
        // Written as a negated test so that a NaN side fails too; Apply divides by the height.
        if (!(aspect.x > 0 && aspect.y > 0))
            fields.Fail(key, "needs a width and a height above zero");
    };
    fields.Field("keepMinHorizontalFov", keepMinHorizontalFov);
    if (fields.Field("minReferenceAspect", minReferenceAspect))
        positive("minReferenceAspect", minReferenceAspect);
    fields.Field("keepMaxHorizontalFov", keepMaxHorizontalFov);
    if (fields.Field("maxReferenceAspect", maxReferenceAspect))
        positive("maxReferenceAspect", maxReferenceAspect);
}

void RegisterCameraExtra() {
    Platform::ComponentRegistry::Register<CameraExtra>("CameraExtra");
}

}  // namespace Vantoril::Utils
