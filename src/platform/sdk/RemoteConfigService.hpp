#pragma once
// A local remote-config service. The "remote" values are the top-level
// entries of remote_config.json in the data directory, read at each fetch:
//   {"fs_level": 0, "fs_interval": 45}
// No file stands for an unreachable service: nothing new is activated. A
// malformed file is an error line naming it, and the values in force stay.
// The work happens on the service's thread; continuations are handed to the
// main thread through the dispatcher given at construction.
#include <filesystem>
#include <functional>
#include <mutex>

#include "platform/sdk/IRemoteConfigService.hpp"
#include "platform/sdk/SdkSettings.hpp"
#include "platform/sdk/SdkWorker.hpp"

namespace Platform {

// Runs an action on the main thread, later; callable from any thread.
using MainThreadDispatcher = std::function<void(std::function<void()>)>;

class RemoteConfigService final : public IRemoteConfigService {
public:
    static constexpr const char* kFileName = "remote_config.json";

    explicit RemoteConfigService(MainThreadDispatcher toMainThread,
                                 RemoteConfigServiceSettings settings = {});

    void SetDefaultsAsync(RemoteConfigDefaults defaults,
                          std::function<void()> onMainThread) override;
    void FetchAndActivateAsync(std::function<void(bool activated)> onMainThread) override;
    RemoteConfigValue GetValue(const std::string& key) const override;

private:
    // The remote values of the file, or false (with an error line) when it
    // is missing or malformed.
    static bool ReadRemoteValues(const std::filesystem::path& file, RemoteConfigDefaults& out);

    const MainThreadDispatcher toMainThread;
    const RemoteConfigServiceSettings settings;
    mutable std::mutex mutex;
    RemoteConfigDefaults defaults;
    RemoteConfigDefaults active;
    SdkWorker worker{"Remote config"};  // last: it stops first
};

}  // namespace Platform
