/*
 * Brings the process-wide services up in the constructor and takes them down in TearDown. The
 * steps are ordered because later ones read what earlier ones set: the data directory decides
 * where the tuning is loaded from, and the tuning shapes the analytics providers, remote settings
 * and advertising. Once a step succeeds, its reversal joins the undo list, which TearDown runs
 * backwards before it releases storage, bus and registry.
 */
#include "framework/core/GameServices.hpp"

#include <exception>
#include <utility>

#include "framework/ads/Ads.hpp"
#include "framework/ads/IMediation.hpp"
#include "framework/ads/NetworkMediation.hpp"
#include "framework/analytics/Analytics.hpp"
#include "framework/analytics/AppEventsAnalytics.hpp"
#include "framework/analytics/AttributionAnalytics.hpp"
#include "framework/analytics/SocialAnalytics.hpp"
#include "framework/core/MainThreadRunner.hpp"
#include "framework/data/DataStorage.hpp"
#include "framework/remote_settings/RemoteConfig.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/sdk/AdNetworkService.hpp"
#include "platform/sdk/AppEventsService.hpp"
#include "platform/sdk/BuildSettings.hpp"
#include "platform/sdk/IRemoteConfigService.hpp"
#include "platform/sdk/RemoteConfigService.hpp"
#include "platform/sdk/SocialService.hpp"

namespace Vantoril::GameCore {

namespace {

GameServices* current = nullptr;

// With tuning, the app-events and social services are built from its analytics part; without it,
// the providers' default constructors choose, and SocialAnalytics loads the settings itself.
std::vector<std::unique_ptr<AnalyticsSystem::IAnalytics>> BuildProviders(
    const std::optional<Platform::SdkSettings>& tuning) {
    using namespace AnalyticsSystem;
    std::vector<std::unique_ptr<IAnalytics>> providers;
    providers.push_back(std::make_unique<AttributionAnalytics>());
    if (tuning) {
        providers.push_back(std::make_unique<AppEventsAnalytics>(
            std::make_shared<Platform::AppEventsService>(tuning->analytics)));
        providers.push_back(std::make_unique<SocialAnalytics>(
            std::make_shared<Platform::SocialService>(tuning->analytics)));
    } else {
        providers.push_back(std::make_unique<AppEventsAnalytics>());
        providers.push_back(std::make_unique<SocialAnalytics>());
    }
    return providers;
}

}  // namespace

GameServices* GameServices::Current() {
    return current;
}

// previous takes the old pointer before current is overwritten, so TearDown can restore it.
// current is set ahead of the steps, so a facade used during them already reaches this object.
GameServices::GameServices(GameServicesOptions options) : previous(current) {
    current = this;
    try {
        if (!options.dataDir.empty()) {
            Platform::DataDirectory::SetOverride(options.dataDir);
            undo.emplace_back([] { Platform::DataDirectory::ClearOverride(); });
        }
        std::error_code ec;
        // This overload of exists reports errors through ec instead of throwing, so a path that
        // cannot be checked is skipped like a missing file.
        if (!options.buildSettings.empty() && std::filesystem::exists(options.buildSettings, ec)) {
            auto before = Platform::BuildSettings::Current();
            Platform::BuildSettings::Install(
                Platform::BuildSettings::LoadFile(options.buildSettings));
            // The lambda is mutable so that it can move the saved settings back out; TearDown runs
            // each reversal once and then clears the list.
            undo.emplace_back([before = std::move(before)]() mutable {
                Platform::BuildSettings::Install(std::move(before));
            });
        }
        // Read here, from the data directory just set.
        if (!options.sdkSettings &&
            (options.withoutServiceDelays || options.adFillSeed || options.adsClosedByPlayer))
            options.sdkSettings = Platform::SdkSettings::Load();
        // Each of the three options below has made sure above that sdkSettings holds a value, so
        // it can be dereferenced. With adFillSeed 7 and no settings given, the loaded tuning stays
        // as it is except for ads.seed, which becomes 7.
        if (options.withoutServiceDelays) {
            options.sdkSettings->ads.loadDelaySeconds = 0;
            options.sdkSettings->remoteConfig.fetchSeconds = 0;
            options.sdkSettings->analytics.dependencyCheckSeconds = 0;
            options.sdkSettings->analytics.socialInitializeSeconds = 0;
        }
        if (options.adFillSeed) options.sdkSettings->ads.seed = *options.adFillSeed;
        if (options.adsClosedByPlayer) options.sdkSettings->ads.autoClose = false;
        // Left empty, the facade makes this build's providers at its first use.
        if (options.analytics.empty() && (options.sdkSettings || !options.moreAnalytics.empty()))
            options.analytics = BuildProviders(options.sdkSettings);
        // If only extra providers were given, the list already holds this build's own by now, so
        // the extras join them instead of replacing them.
        for (auto& provider : options.moreAnalytics)
            options.analytics.push_back(std::move(provider));
        AnalyticsSystem::Analytics::Reset(std::move(options.analytics));
        undo.emplace_back([] { AnalyticsSystem::Analytics::Reset(); });
        if (options.sdkSettings) {
            if (!options.remoteConfig) {
                auto* runner = MainThreadRunner::Instance();
                options.remoteConfig = std::make_unique<Platform::RemoteConfigService>(
                    [runner](std::function<void()> action) { runner->Enqueue(std::move(action)); },
                    options.sdkSettings->remoteConfig);
            }
            if (!options.mediation)
                options.mediation = std::make_unique<AdsSystem::NetworkMediation>(
                    std::make_unique<Platform::AdNetworkService>(options.sdkSettings->ads),
                    Platform::BuildSettings::Current().AdNetworkAppKey());
        }
        if (options.wrapMediation && options.mediation)
            options.mediation = options.wrapMediation(std::move(options.mediation));
        RemoteConfig::RemoteConfig::Reset(std::move(options.remoteConfig));
        undo.emplace_back([] { RemoteConfig::RemoteConfig::Reset(); });
        AdsSystem::Ads::Reset(std::move(options.mediation));
        undo.emplace_back([] { AdsSystem::Ads::Reset(); });
    } catch (...) {
        // A constructor that throws never gets its destructor run, so the finished steps are
        // undone here before the exception goes on.
        TearDown();
        throw;
    }
}

GameServices::~GameServices() {
    TearDown();
}

void GameServices::TearDown() {
    // Advertising first: its adapter's threads report to analytics and to
    // the bus; then analytics, whose threads hold on to the main-thread queue.
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
    undo.clear();
    // Unsaved changes go, as when the process ends; the saves made are
    // waited for, so the quit path never outruns the last one.
    storage.reset();
    bus.clear();
    registry.clear();
    // The pointer is handed back only while this object is the current one; a newer one keeps its
    // place.
    if (current == this) current = previous;
}

}  // namespace Vantoril::GameCore
