/*
 * Offers the current ad pacing values to a remote config service as defaults, fetches remote ones
 * and writes the result back to Ads. Control runs through a chain of callbacks: Fetch sets the
 * defaults, their completion starts the fetch, and the fetch's completion calls Apply, which ends
 * with the caller's callback. The service is created at first use and shared by all these steps
 * until Reset replaces it.
 */
#include "framework/remote_settings/RemoteConfig.hpp"

#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

#include "framework/ads/Ads.hpp"
#include "framework/core/MainThreadRunner.hpp"
#include "framework/debug/Vantlog.hpp"
#include "platform/sdk/RemoteConfigService.hpp"
#include "platform/sdk/RemoteConfigValue.hpp"
#include "platform/sdk/SdkSettings.hpp"

namespace Vantoril::RemoteConfig {

using AdsSystem::Ads;
using DebugUtils::Vantlog;

namespace {

// Returns the owning pointer itself, so that Service can fill the slot and Reset can empty or
// replace it.
std::unique_ptr<Platform::IRemoteConfigService>& Current() {
    static std::unique_ptr<Platform::IRemoteConfigService> service;
    return service;
}

}  // namespace

Platform::IRemoteConfigService& RemoteConfig::Service() {
    auto& service = Current();
    if (!service) {
        // Taken here, on the main thread; the service calls it from its own.
        auto* runner = GameCore::MainThreadRunner::Instance();
        // The service gets a function that queues its actions on the runner instead of running
        // them on the service's own thread.
        service = std::make_unique<Platform::RemoteConfigService>(
            [runner](std::function<void()> action) { runner->Enqueue(std::move(action)); },
            Platform::SdkSettings::Load().remoteConfig);
    }
    return *service;
}

void RemoteConfig::Reset(std::unique_ptr<Platform::IRemoteConfigService> service) {
    // Emptied explicitly because a plain move assignment would put the new service in the slot
    // before destroying the old one.
    Current().reset();
    Current() = std::move(service);
}

void RemoteConfig::Fetch(std::function<void()> onCompleted) {
    Platform::RemoteConfigDefaults defaults;
    // The defaults are the values in force now, the level as an integer and the interval as a
    // double, matching the LongValue and DoubleValue reads in Apply.
    defaults[kMinLevelKey] = static_cast<std::int64_t>(Ads::MinLevel());
    defaults[kShowIntervalKey] = static_cast<double>(Ads::ShowInterval());
    // Neither step's outcome is looked at: a failure leaves whatever is active.
    Service().SetDefaultsAsync(std::move(defaults), [onCompleted] {
        // The service is looked up again rather than captured, so this step uses whichever one is
        // in the slot when it runs.
        Service().FetchAndActivateAsync([onCompleted](bool) { Apply(onCompleted); });
    });
}

void RemoteConfig::Apply(const std::function<void()>& onCompleted) {
    auto& service = Service();
    // Each setting has a try block of its own, so an unreadable level is logged and the interval
    // is still applied.
    try {
        const std::int64_t level = service.GetValue(kMinLevelKey).LongValue();
        Vantlog::Log(kMinLevelKey, level);
        Ads::SetMinLevel(static_cast<std::int32_t>(level));  // the low 32 bits
    } catch (const std::exception& error) {
        Vantlog::LogError(error.what());
    }
    try {
        // A value that is too large, such as 1e39, or not a number is thrown to the catch just
        // below, which logs it and leaves the old interval in place.
        const double interval = service.GetValue(kShowIntervalKey).DoubleValue();
        // Beyond a float the interval would become infinite and end the pacing.
        if (!std::isfinite(static_cast<float>(interval)))
            throw Platform::RemoteConfigError("Remote setting \"" + std::string(kShowIntervalKey) +
                                              "\" is " + std::to_string(interval) +
                                              ", beyond the seconds an interval can hold");
        Vantlog::Log(kShowIntervalKey, interval);
        Ads::SetShowInterval(static_cast<float>(interval));
    } catch (const std::exception& error) {
        Vantlog::LogError(error.what());
    }
    // Comes last so that the caller sees the applied values, and also runs when both reads were
    // logged as errors. An empty callback is allowed.
    if (onCompleted) onCompleted();
}

}  // namespace Vantoril::RemoteConfig
