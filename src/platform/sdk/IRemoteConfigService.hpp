#pragma once
// The remote-config service: registering defaults and fetching-and-activating
// the remote values are asynchronous, and their continuations run on the main
// thread; reading an active value is immediate.
#include <functional>
#include <map>
#include <string>

#include "platform/sdk/RemoteConfigValue.hpp"

namespace Platform {

using RemoteConfigDefaults = std::map<std::string, RemoteConfigValue::Data>;

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;

    virtual void SetDefaultsAsync(RemoteConfigDefaults defaults,
                                  std::function<void()> onMainThread) = 0;
    // activated: new remote values are in force.
    virtual void FetchAndActivateAsync(std::function<void(bool activated)> onMainThread) = 0;
    // The remote value, else the default, else an empty value of source Static.
    virtual RemoteConfigValue GetValue(const std::string& key) const = 0;
};

}  // namespace Platform
