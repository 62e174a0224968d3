#pragma once
// Keeps a camera's horizontal view within what it shows on reference screens,
// so that the authored framing holds on any phone: on screens narrower than
// `minReferenceAspect` the view widens to the horizontal view of that aspect,
// on screens wider than `maxReferenceAspect` it narrows to that one's; in
// between the authored view stays. It adapts the camera on the same object
// when it wakes, from the view that camera was authored with, and again
// whenever the screen's size changes.
//
// Authored fields: "keepMinHorizontalFov", "minReferenceAspect" ([w, h]),
// "keepMaxHorizontalFov", "maxReferenceAspect" ([w, h]).
#include "platform/math/Math.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
}

namespace Vantoril::Utils {

class CameraExtra final : public Platform::Component {
public:
    bool keepMinHorizontalFov = true;
    Platform::Vector2 minReferenceAspect{9, 16};
    bool keepMaxHorizontalFov = true;
    Platform::Vector2 maxReferenceAspect{3, 4};

    // Field-of-view conversions at an aspect (width / height), in degrees.
    static float VFov2HFov(float verticalDegrees, float aspect);
    static float HFov2VFov(float horizontalDegrees, float aspect);

    ~CameraExtra() override;
    void Awake() override;
    void OnDestroy() override;
    // Remembers the camera's authored view the first time, then applies.
    void Setup(Platform::Camera& camera);
    // Adapts the camera to the screen from its authored view, so applying
    // again after the screen changed gives the view that screen should have.
    void Apply();

    float OriginalFov() const { return originalFov; }
    float OriginalOrthoSize() const { return originalOrthoSize; }

    void Read(Platform::FieldReader& fields);

private:
    void KeepHorizontalFov(float refAspect, bool min);

    float originalFov = 0;
    float originalOrthoSize = 0;
    Platform::Camera* cam = nullptr;
    bool setup = false;
};

// Registers CameraExtra for templates under its type name. Call once at
// start-up, before templates are loaded; calling again is harmless.
void RegisterCameraExtra();

}  // namespace Vantoril::Utils
