#pragma once
// Settings the game asks of the device it runs on. The window loop reads
// them (frame pacing, keeping the display awake); headless runs keep them
// for whoever asks and are paced by their driver.
namespace Platform {

class Application {
public:
    static constexpr int kUnlimitedFrameRate = -1;  // the default
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleep = -2;  // the device's own setting, the default

    // Frames per second the window loop aims at.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // Seconds without input before the display may sleep, or one of the above.
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);

    // Back to the defaults.
    static void Reset();
};

}  // namespace Platform
