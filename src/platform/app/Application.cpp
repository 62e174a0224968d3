/*
 * Holds the frame rate and sleep settings in one process-wide object behind static accessors;
 * values are stored as given.
 */
#include "platform/app/Application.hpp"

namespace Platform {

namespace {

struct Settings {
    int targetFrameRate = Application::kUnlimitedFrameRate;
    int sleepTimeout = Application::kSystemSleep;
};

// Built on first use, so it is ready even for callers that run during static initialization.
Settings& Current() {
    static Settings settings;
    return settings;
}

}  // namespace

int Application::TargetFrameRate() {
    return Current().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    Current().targetFrameRate = framesPerSecond;
}

int Application::SleepTimeout() {
    return Current().sleepTimeout;
}

void Application::SetSleepTimeout(int seconds) {
    Current().sleepTimeout = seconds;
}

void Application::Reset() {
    Current() = Settings{};
}

}  // namespace Platform
