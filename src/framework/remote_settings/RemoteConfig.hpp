#pragma once
// Remote retuning of the interstitial pacing: "fs_level" becomes
// Ads::MinLevel and "fs_interval" Ads::ShowInterval. Fetch registers the
// current values as defaults, fetches and activates the remote ones and
// writes them back; a value that cannot be read keeps the facade's value.
#include <functional>
#include <memory>

#include "platform/sdk/IRemoteConfigService.hpp"

namespace Vantoril::RemoteConfig {

class RemoteConfig {
public:
    static constexpr const char* kMinLevelKey = "fs_level";
    static constexpr const char* kShowIntervalKey = "fs_interval";

    // Call on the main thread (the analytics completion is handed there).
    // onCompleted runs once, on the main thread, after the values are applied,
    // whether or not the fetch succeeded.
    static void Fetch(std::function<void()> onCompleted);

    // The service (this build's, created at next use, when none is given);
    // the old one is destroyed first, which stops its thread (so not from an
    // action on the main-thread queue, which that thread may wait for).
    static void Reset(std::unique_ptr<Platform::IRemoteConfigService> service = nullptr);

private:
    static Platform::IRemoteConfigService& Service();
    static void Apply(const std::function<void()>& onCompleted);
};

}  // namespace Vantoril::RemoteConfig
