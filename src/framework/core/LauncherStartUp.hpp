#pragma once
// The start-up of the launcher scene, the first scene the engine opens. It
// prepares what lives for the whole run (catalogue, skins, analytics, remote
// settings, advertising, sound, loading screen) and loads "GameScene" behind
// the loading screen, which holds it back until analytics and advertising
// have both reported ready.
//
// The records are handed over by whoever boots the game before the first
// frame; authored fields: "loadingScreen" and "soundManager" (objects of the
// launcher scene carrying them).
#include <atomic>

#include "framework/core/BaseStartUp.hpp"

namespace Platform {
class FieldReader;
}
namespace Vantoril::LevelSystem {
class LevelManager;
}
namespace Vantoril::SkinSystem {
class SkinDataManager;
}
namespace Vantoril::UI {
class LoadingScreen;
}

namespace Vantoril::GameCore {

class SoundManager;

class LauncherStartUp final : public BaseStartUp {
public:
    static constexpr const char* kGameScene = "GameScene";
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kMinLoadTime = 2.0f;

    LevelSystem::LevelManager* levelManager = nullptr;
    SkinSystem::SkinDataManager* skinDataManager = nullptr;
    UI::LoadingScreen* loadingScreen = nullptr;
    SoundManager* soundManager = nullptr;

    void Read(Platform::FieldReader& fields);

    // The launch sequence.
    void Initialize() override;

    bool AdsInitialized() const { return adsInitialized; }
    bool AnalyticsInitialized() const { return analyticsInitialized; }

private:
    bool LaunchCondition() const { return adsInitialized && analyticsInitialized; }

    // Each written once, from false to true, and read by the loading
    // routine once per frame.
    std::atomic<bool> adsInitialized{false};
    std::atomic<bool> analyticsInitialized{false};
};

}  // namespace Vantoril::GameCore
