#pragma once
#include <cstdint>

namespace Platform {

// The engine's clocks for the current frame.
struct FrameClock {
    double gameTime = 0;   // scaled seconds since start
    double realTime = 0;   // unscaled seconds since start
    double fixedTime = 0;  // scaled seconds of fixed steps taken
    float deltaTime = 0;   // scaled duration of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // long frames are cut here so physics never spirals
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

// Read access to the running engine's clocks, from anywhere on the main thread.
class Time {
public:
    // Scaled frame time; inside FixedUpdate and the physics step it is the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static double GameTime();
    static double RealTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t FrameCount();
    static bool InFixedStep();
};

}  // namespace Platform
