#include "framework/core/LauncherStartUp.hpp"

#include "framework/ads/Ads.hpp"
#include "framework/analytics/Analytics.hpp"
#include "framework/core/LoadingScreen.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/core/SoundManager.hpp"
#include "framework/levels/LevelAdParameters.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/remote_settings/RemoteConfig.hpp"
#include "framework/skins/SkinDataManager.hpp"
#include "platform/app/Application.hpp"
#include "platform/files/FileError.hpp"
#include "platform/input/Input.hpp"
#include "platform/scene/Object.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Vantoril::GameCore {

void LauncherStartUp::Read(Platform::FieldReader& fields) {
    fields.Reference("loadingScreen", loadingScreen);
    fields.Reference("soundManager", soundManager);
}

void LauncherStartUp::Initialize() {
    Platform::Application::SetTargetFrameRate(kTargetFrameRate);
    Platform::Input::SetMultiTouchEnabled(false);
    Platform::Application::SetSleepTimeout(Platform::Application::kNeverSleep);

    // A save that fails ends the step that asked for it, not the launch: the
    // storage has logged it, and the files on disk are as they were.
    const auto initialize = [](auto& part) {
        try {
            part.Initialize();
        } catch (const Platform::FileError&) {
        }
    };
    initialize(*levelManager);
    ServiceLocator::Register<LevelSystem::LevelManager>(levelManager);
    initialize(*skinDataManager);
    ServiceLocator::Register<SkinSystem::SkinDataManager>(skinDataManager);

    // Analytics, remote settings and advertising start strictly one after
    // another: advertising reads the pacing the remote settings wrote.
    const Platform::Ref<LauncherStartUp> self(this);
    AnalyticsSystem::Analytics::Initialize([this, self] {
        if (!self) return;
        analyticsInitialized = true;
        RemoteConfig::RemoteConfig::Fetch([this, self] {
            AdsSystem::Ads::Initialize([this, self] {
                if (!self) return;
                AdsSystem::Ads::LoadAll(
                    LevelSystem::LevelAdParameters(levelManager->CurrentLevel()));
                adsInitialized = true;
            });
        });
    });

    soundManager->Initialize();
    ServiceLocator::Register<SoundManager>(soundManager);
    loadingScreen->Initialize();
    ServiceLocator::Register<UI::LoadingScreen>(loadingScreen);
    loadingScreen->LoadScene(kGameScene, kMinLoadTime, [this] { return LaunchCondition(); });
}

}  // namespace Vantoril::GameCore
