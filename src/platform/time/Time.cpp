/*
 * Reads the running engine's frame clock afresh on each call and keeps no copy here; only the time
 * scale can be written.
 */
#include "platform/time/Time.hpp"

#include <algorithm>

#include "platform/scene/Engine.hpp"

namespace Platform {

float Time::DeltaTime() {
    const auto& c = Engine::Get().Clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Engine::Get().Clock().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return Engine::Get().Clock().fixedDeltaTime;
}
double Time::GameTime() {
    return Engine::Get().Clock().gameTime;
}
double Time::RealTime() {
    return Engine::Get().Clock().realTime;
}
float Time::TimeScale() {
    return Engine::Get().Clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A scale below zero is stored as 0.
    Engine::Get().Clock().timeScale = std::max(scale, 0.0f);
}
std::uint64_t Time::FrameCount() {
    return Engine::Get().Clock().frameCount;
}
bool Time::InFixedStep() {
    return Engine::Get().Clock().inFixedStep;
}

}  // namespace Platform
