#pragma once
// Runs the engine without a window at a fixed frame time, so that every run
// with the same input is the same run (tests, bots, replays, benchmarks).
#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/app/IFrameDriver.hpp"
#include "platform/scene/Engine.hpp"

namespace Platform {

class HeadlessDriver final : public IFrameDriver {
public:
    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;

    explicit HeadlessDriver(Engine& engine, float frameTime = kDefaultFrameTime)
        : engine(engine), frameTime(frameTime) {}

    void StepFrames(std::uint64_t frames);
    // Steps until `seconds` of real (unscaled) time have passed.
    void StepSeconds(double seconds);
    // Steps until `done` holds, at most `maxSeconds` of real time; returns
    // whether it held. A quit request (Ctrl+C) ends the run early as well.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);

    float FrameTime() const { return frameTime; }

    void StepFrame() override { StepOne(); }
    bool QuitRequested() const override;

    // Frames still advance by the fixed frame time, but each one is held back
    // until the wall clock has caught up: for demos watched by a person, and
    // for runs that wait on outside services, which live in wall-clock time.
    void SetPacedToWallClock(bool paced) { pacedToWallClock = paced; }

private:
    void StepOne();

    Engine& engine;
    float frameTime;
    bool pacedToWallClock = false;
    double pacedSeconds = 0;
    std::chrono::steady_clock::time_point pacingStart;
};

// SIGINT and SIGTERM ask the program to quit; loops poll this. The handlers
// do not restart interrupted system calls, so a blocked wait ends too.
class QuitSignal {
public:
    static void Install();
    static bool Requested();
    static void Request();
};

}  // namespace Platform
