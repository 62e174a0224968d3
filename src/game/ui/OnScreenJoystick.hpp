#pragma once
// The HUD's joystick: while it is on, a finger (or the mouse) that touches
// down in its area away from other controls grabs the platform's on-screen
// stick and tilts it by how far it has moved from where it touched, fully at
// `radius`. Its direction is the one the whole game steers by, so the keys,
// a gamepad and replay scripts move it as well.
//
// Authored fields: "radius" (a fraction of the screen's shorter side),
// "areaMin" and "areaMax" (the area's corners as fractions of the screen,
// bottom-left origin).
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
}

namespace Lurkwood::UI {

class OnScreenJoystick final : public Platform::Component {
public:
    float Radius() const { return radius; }
    void SetRadius(float fraction);
    void SetArea(const Platform::Vector2& min, const Platform::Vector2& max);

    // x right, y up (forward), at most 1 long.
    Platform::Vector2 Direction() const;
    // A finger holds the stick: the HUD shows the stick's base at Origin and
    // its knob at Knob, both screen pixels.
    bool Held() const;
    Platform::Vector2 Origin() const;
    Platform::Vector2 Knob() const;

    void OnEnable() override;
    void OnDisable() override;

    void Read(Platform::FieldReader& fields);

private:
    void Publish(bool enabled) const;

    float radius = 0.1f;
    Platform::Vector2 areaMin{0, 0};
    Platform::Vector2 areaMax{1, 1};
};

}  // namespace Lurkwood::UI
