// The settings files a player or a build can leave in place, each input tried
// as every one of them: sdk_settings.json and remote_config.json in the data
// directory, build_settings.json in the assets. None of their readers throws:
// a bad file or value is a log line and the defaults, so whatever they hand
// back must be in range.
#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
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
#include "targets/FuzzTargets.hpp"
#include "targets/Scratch.hpp"

namespace {

using LurkwoodFuzz::Expect;
using LurkwoodFuzz::Input;
using LurkwoodFuzz::Scratch;

bool Seconds(double value) {
    return std::isfinite(value) && value >= 0 && value <= 1e6;
}

void CheckSdkSettings(Input input) {
    const auto file = Scratch::Write(Platform::SdkSettings::kFileName, input);
    const auto settings = Platform::SdkSettings::LoadFile(file);
    const auto& ads = settings.ads;
    Expect(ads.fillProbability >= 0 && ads.fillProbability <= 1, "a fill probability out of range");
    Expect(Seconds(ads.loadDelaySeconds) && Seconds(ads.headlessCloseSeconds) &&
               Seconds(ads.rewardedWatchSeconds) &&
               Seconds(settings.analytics.dependencyCheckSeconds) &&
               Seconds(settings.analytics.socialInitializeSeconds) &&
               Seconds(settings.remoteConfig.fetchSeconds),
           "a delay out of range");
}

void CheckBuildSettings(Input input) {
    const auto file = Scratch::Write(Platform::BuildSettings::kFileName, input);
    const auto settings = Platform::BuildSettings::LoadFile(file);
    const std::string& key = settings.AdNetworkAppKey();
    Expect(key.empty() || key.size() == Platform::BuildSettings::kAppKeyLength,
           "an application key of the wrong length");
    for (const char c : key)
        Expect(std::islower(static_cast<unsigned char>(c)) ||
                   std::isdigit(static_cast<unsigned char>(c)),
               "an application key with a character it may not have");
}

Platform::RemoteConfigService& RemoteService() {
    // One service for the whole run: its thread is the costly part.
    static Platform::RemoteConfigService service([](std::function<void()> action) { action(); },
                                                 Platform::RemoteConfigServiceSettings{0});
    return service;
}

void CheckRemoteConfig(Input input) {
    Scratch::Write(Platform::RemoteConfigService::kFileName, input);
    std::promise<void> fetched;
    RemoteService().FetchAndActivateAsync([&fetched](bool) { fetched.set_value(); });
    fetched.get_future().wait();

    // The keys the game reads, and whatever the file itself names.
    std::vector<std::string> keys = {"fs_level", "fs_interval"};
    const auto document = nlohmann::json::parse(input.begin(), input.end(), nullptr, false);
    if (document.is_object())
        for (const auto& [key, value] : document.items()) keys.push_back(key);
    for (const auto& key : keys) {
        const auto value = RemoteService().GetValue(key);
        try {
            value.LongValue();
        } catch (const Platform::RemoteConfigError&) {
        }
        try {
            Expect(std::isfinite(value.DoubleValue()), "a remote number that is not finite");
        } catch (const Platform::RemoteConfigError&) {
        }
        value.StringValue();
    }
}

bool SetUp() {
    Platform::Log::SetConsoleEnabled(false);
    Platform::DataDirectory::SetOverride(Scratch::Root());
    return true;
}

}  // namespace

namespace LurkwoodFuzz {

void Settings(Input input) {
    static const bool ready = SetUp();
    (void)ready;
    CheckSdkSettings(input);
    CheckBuildSettings(input);
    CheckRemoteConfig(input);
}

}  // namespace LurkwoodFuzz
