/*
 * Keeps the stick's radius and area and hands them to the platform's Input, from which direction,
 * hold and position are read back. Settings reach Input only through Publish: on enabling, on
 * disabling and on changes made while enabled. A change to a disabled joystick therefore waits for
 * OnEnable.
 */
#include "game/ui/OnScreenJoystick.hpp"

#include <algorithm>

#include "platform/input/Input.hpp"
#include "platform/render/Screen.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Lurkwood::UI {

using Platform::Input;
using Platform::Vector2;

void OnScreenJoystick::SetRadius(float fraction) {
    // Zero and negative fractions are raised to 0.001, so the radius stays positive, as Read also
    // demands.
    radius = std::max(fraction, 1e-3f);
    if (IsActiveAndEnabled()) Publish(true);
}

void OnScreenJoystick::SetArea(const Vector2& min, const Vector2& max) {
    // The corners may come in any order: (0.5, 0) and (0, 1) give the area from (0, 0) to (0.5,
    // 1).
    areaMin = glm::min(min, max);
    areaMax = glm::max(min, max);
    if (IsActiveAndEnabled()) Publish(true);
}

Vector2 OnScreenJoystick::Direction() const {
    return Input::Joystick();
}

bool OnScreenJoystick::Held() const {
    return Input::Current().OnScreenStickHeld();
}

Vector2 OnScreenJoystick::Origin() const {
    return Input::Current().OnScreenStickOrigin();
}

Vector2 OnScreenJoystick::Knob() const {
    const float side =
        static_cast<float>(std::min(Platform::Screen::Width(), Platform::Screen::Height()));
    // On a 1920 by 1080 screen with a radius of 0.1, a fully tilted stick puts the knob 0.1 * 1080
    // = 108 pixels from the origin.
    return Origin() + Input::Current().OnScreenStick() * (radius * side);
}

void OnScreenJoystick::OnEnable() {
    Publish(true);
}

// A hidden joystick must not keep steering: the stick goes with it.
void OnScreenJoystick::OnDisable() {
    Publish(false);
}

void OnScreenJoystick::Publish(bool enabled) const {
    Platform::OnScreenStickSettings settings;
    settings.enabled = enabled;
    settings.radius = radius;
    // Corners become position and size: (0.1, 0) to (0.5, 0.8) is sent as 0.1, 0, 0.4, 0.8.
    settings.area = {areaMin.x, areaMin.y, areaMax.x - areaMin.x, areaMax.y - areaMin.y};
    Input::SetOnScreenStick(settings);
}

void OnScreenJoystick::Read(Platform::FieldReader& fields) {
    if (fields.Field("radius", radius) && radius <= 0) fields.Fail("radius", "must be above zero");
    fields.Field("areaMin", areaMin);
    fields.Field("areaMax", areaMax);
    // Being a negated test, it rejects a NaN corner as well as an empty or reversed area.
    if (!(areaMin.x < areaMax.x && areaMin.y < areaMax.y))
        fields.Fail("areaMax", "must lie above and to the right of areaMin");
}

}  // namespace Lurkwood::UI
