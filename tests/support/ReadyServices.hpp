#pragma once
// Launch services that answer at once, on the caller's thread. The stand-ins
// answer from threads of their own, so a test that counts frames to the
// first level would otherwise race the machine's load.
#include <functional>
#include <string>

#include "framework/analytics/IAnalytics.hpp"
#include "platform/sdk/IRemoteConfigService.hpp"

namespace Testing {

class ReadyAnalytics final : public Vantoril::AnalyticsSystem::IAnalytics {
public:
    void Initialize(std::function<void()> onCompleted) override { onCompleted(); }
    void LogEvent(const std::string&, const Param&) override {}
};

class ReadyRemoteConfig final : public Platform::IRemoteConfigService {
public:
    void SetDefaultsAsync(Platform::RemoteConfigDefaults, std::function<void()> next) override {
        next();
    }
    void FetchAndActivateAsync(std::function<void(bool)> next) override { next(false); }
    Platform::RemoteConfigValue GetValue(const std::string&) const override { return {}; }
};

}  // namespace Testing
