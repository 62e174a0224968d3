#pragma once
// The start-up of the game scene, at its root: it copies the current level's
// template into the scene, hands the copy its record, initialises it and
// registers it as ILevel, then initialises the in-level user interface among
// its children and hides the loading screen. Reload tears that down and
// loads the scene again behind the loading screen; the new copy builds the
// level that is current by then. When the system sends the application to
// the background, the stored settings are saved.
#include "framework/core/BaseStartUp.hpp"

namespace Lurkwood::Views {

class ILevel;

class GameStartUp final : public Vantoril::GameCore::BaseStartUp {
public:
    static constexpr const char* kGameScene = "GameScene";
    static constexpr float kReloadMinLoadTime = 1.0f;

    void Initialize() override;
    void Cleanup() override;
    // Once per load of the game scene: it unregisters the level and the
    // user interface, so a second call would find neither.
    void Reload();

    void OnApplicationPause(bool paused) override;

private:
    void LoadLevel();
    void LoadUI();
};

// Registers GameStartUp for templates. Calling again is harmless.
void RegisterGameStartUp();

}  // namespace Lurkwood::Views
