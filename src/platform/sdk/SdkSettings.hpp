#pragma once
// Tuning of the stand-in services (advertising network, analytics, remote
// config), read from "sdk_settings.json" in the application data directory.
// The file format is described at the top of SdkSettings.cpp.
#include <cstdint>
#include <filesystem>

namespace Platform {

struct AdNetworkSettings {
    double fillProbability = 0.9;   // chance that a load is filled
    double loadDelaySeconds = 0.5;  // from a load request to its result
    // Headless runs close a full-screen ad after this long. A window build
    // turns autoClose off and closes it from its close button instead.
    double headlessCloseSeconds = 2.0;
    bool autoClose = true;
    // A rewarded ad closed before this long has not been watched to the end
    // and grants nothing.
    double rewardedWatchSeconds = 1.5;
    std::uint64_t seed = 1;  // of the fill decisions, so runs repeat
};

struct AnalyticsServiceSettings {
    double dependencyCheckSeconds = 0.1;  // app-events dependency check
    double socialInitializeSeconds = 0.2;
};

struct RemoteConfigServiceSettings {
    double fetchSeconds = 0.2;  // each asynchronous step
};

struct SdkSettings {
    static constexpr const char* kFileName = "sdk_settings.json";

    AdNetworkSettings ads;
    AnalyticsServiceSettings analytics;
    RemoteConfigServiceSettings remoteConfig;

    // The file in the data directory; the defaults where it is missing.
    static SdkSettings Load();
    // A malformed file is an error line naming it, and the defaults; a bad
    // value is an error line naming the file and the setting, and that
    // setting's default.
    static SdkSettings LoadFile(const std::filesystem::path& file);
};

}  // namespace Platform
