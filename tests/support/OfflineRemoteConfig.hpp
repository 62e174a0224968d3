#pragma once
// A remote-config service of a device that never reaches the network: it
// answers at once, on the caller's thread, and every value is the default
// the game registered, as the real service answers when its fetch fails.
#include <functional>
#include <string>

#include "platform/sdk/IRemoteConfigService.hpp"

namespace Testing {

class OfflineRemoteConfig final : public Platform::IRemoteConfigService {
public:
    void SetDefaultsAsync(Platform::RemoteConfigDefaults given,
                          std::function<void()> next) override {
        defaults = std::move(given);
        next();
    }
    void FetchAndActivateAsync(std::function<void(bool)> next) override { next(false); }
    Platform::RemoteConfigValue GetValue(const std::string& key) const override {
        const auto found = defaults.find(key);
        if (found == defaults.end()) return {};
        return {key, found->second, Platform::RemoteValueSource::Default};
    }

private:
    Platform::RemoteConfigDefaults defaults;
};

}  // namespace Testing
