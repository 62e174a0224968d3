// The settings files a player or a build can leave in place, each input tried
// as every one of them: sdk_settings.json and remote_config.json in the data
// directory, build_settings.json in the assets. None of their readers throws:
// a bad file or value is a log line and the defaults, so whatever they hand
// back must be in range.
#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/DataDirectory.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/BuildSettings.hpp"
#include "platform/sdk/RemoteConfigService.hpp"
#include "platform/sdk/RemoteConfigValue.hpp"
#include "platform/sdk/SdkSettings.hpp"
#include "support/Scratch.hpp"

namespace {

using LurkwoodFuzz::Scratch;

void Require(bool holds) {
    if (!holds) std::abort();
}

bool Seconds(double value) { return std::isfinite(value) && value >= 0 && value <= 1e6; }

void CheckSdkSettings(const std::uint8_t* data, std::size_t size) {
    const auto file = Scratch::Write(Platform::SdkSettings::kFileName, data, size);
    const auto settings = Platform::SdkSettings::LoadFile(file);
    const auto& ads = settings.ads;
    Require(ads.fillProbability >= 0 && ads.fillProbability <= 1);
    Require(Seconds(ads.loadDelaySeconds) && Seconds(ads.headlessCloseSeconds) &&
            Seconds(ads.rewardedWatchSeconds));
    Require(Seconds(settings.analytics.dependencyCheckSeconds) &&
            Seconds(settings.analytics.socialInitializeSeconds));
    Require(Seconds(settings.remoteConfig.fetchSeconds));
}

void CheckBuildSettings(const std::uint8_t* data, std::size_t size) {
    const auto file = Scratch::Write(Platform::BuildSettings::kFileName, data, size);
    const auto settings = Platform::BuildSettings::LoadFile(file);
    const std::string& key = settings.AdNetworkAppKey();
    Require(key.empty() || key.size() == Platform::BuildSettings::kAppKeyLength);
    for (const char c : key)
        Require(std::islower(static_cast<unsigned char>(c)) ||
                std::isdigit(static_cast<unsigned char>(c)));
}

Platform::RemoteConfigService& RemoteService() {
    // One service for the whole run: its thread is the costly part.
    static Platform::RemoteConfigService service(
        [](std::function<void()> action) { action(); }, Platform::RemoteConfigServiceSettings{0});
    return service;
}

void CheckRemoteConfig(const std::uint8_t* data, std::size_t size) {
    Scratch::Write(Platform::RemoteConfigService::kFileName, data, size);
    std::promise<void> fetched;
    RemoteService().FetchAndActivateAsync([&fetched](bool) { fetched.set_value(); });
    fetched.get_future().wait();

    // The keys the game reads, and whatever the file itself names.
    std::vector<std::string> keys = {"fs_level", "fs_interval"};
    const auto document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_object())
        for (const auto& [key, value] : document.items()) keys.push_back(key);
    for (const auto& key : keys) {
        const auto value = RemoteService().GetValue(key);
        try {
            value.LongValue();
        } catch (const Platform::RemoteConfigError&) {
        }
        try {
            Require(std::isfinite(value.DoubleValue()));
        } catch (const Platform::RemoteConfigError&) {
        }
        value.StringValue();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::DataDirectory::SetOverride(Scratch::Root());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckSdkSettings(data, size);
    CheckBuildSettings(data, size);
    CheckRemoteConfig(data, size);
    return 0;
}
