#pragma once
// The framework services that live for the whole run, owned by one object:
// the service registry, the event bus, the storage in the data directory,
// the build settings, analytics, remote settings and advertising. Start-up
// builds it in that order and its destruction takes them down in reverse, so
// the advertising and analytics threads stop while everything they report
// to still exists. The static facades (ServiceLocator, EventDispatcher,
// GameData, Analytics, RemoteConfig, Ads) act on the services of the living
// object. One lives at a time: the data directory and the outside services
// are the process's.
//
// A test builds the services it needs the same way and leaves nothing
// behind. Code that runs without one (a facade's own tests) gets a process
// default registry, bus and storage.
#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/ads/IMediation.hpp"
#include "framework/analytics/IAnalytics.hpp"
#include "framework/core/EventDispatcher.hpp"
#include "platform/sdk/IRemoteConfigService.hpp"
#include "platform/sdk/SdkSettings.hpp"

namespace Vantoril::DataStorage {
class DataStorage;
}

namespace Vantoril::GameCore {

struct GameServicesOptions {
    // Empty: the usual application data directory.
    std::filesystem::path dataDir;
    // The build's settings file; empty: none are installed.
    std::filesystem::path buildSettings;
    // Empty: this build's three providers, made once the data directory and
    // the build settings are in place (over stand-ins tuned by sdkSettings
    // when it is given).
    std::vector<std::unique_ptr<AnalyticsSystem::IAnalytics>> analytics;
    // Reported to after those (a recorder of what the game reported).
    std::vector<std::unique_ptr<AnalyticsSystem::IAnalytics>> moreAnalytics;
    // Null: this build's adapter and service.
    std::unique_ptr<AdsSystem::IMediation> mediation;
    std::unique_ptr<Platform::IRemoteConfigService> remoteConfig;
    // The tuning of this build's stand-ins for the outside services; none:
    // sdk_settings.json in the data directory. Needs a running engine, whose
    // main-thread queue they answer through.
    std::optional<Platform::SdkSettings> sdkSettings;
    // The stand-ins answer without their wall-clock delays, for runs that
    // should not wait on the wall clock; the rest of their tuning stays.
    bool withoutServiceDelays = false;
    // The fill decisions of this build's advertising stand-in drawn from this
    // seed (a level run's own) instead of the tuning's.
    std::optional<std::uint64_t> adFillSeed;
    // This build's advertising stand-in leaves a full-screen ad up until the
    // player closes it, as a window shows it, instead of closing it itself.
    bool adsClosedByPlayer = false;
    // Wraps whichever adapter the options above chose (a recorder of what it
    // reports); applied once, before the facade takes it.
    std::function<std::unique_ptr<AdsSystem::IMediation>(std::unique_ptr<AdsSystem::IMediation>)>
        wrapMediation;
};

class GameServices {
public:
    // A step that fails (a build settings file that cannot be read is not
    // one: it is logged) undoes the steps before it and is raised.
    explicit GameServices(GameServicesOptions options = {});
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // The living services, or null.
    static GameServices* Current();

    // What the facades forward to.
    using Registry = std::unordered_map<std::type_index, void*>;
    using Bus =
        std::map<Observer::EventType, Platform::ListenerList<Observer::EventType, const std::any&>>;
    Registry& ServiceRegistry() { return registry; }
    Bus& EventBus() { return bus; }
    std::unique_ptr<DataStorage::DataStorage>& StorageSlot() { return storage; }

private:
    void TearDown();

    Registry registry;
    Bus bus;
    std::unique_ptr<DataStorage::DataStorage> storage;
    // The steps taken so far, undone in reverse.
    std::vector<std::function<void()>> undo;
    GameServices* previous = nullptr;
};

}  // namespace Vantoril::GameCore
