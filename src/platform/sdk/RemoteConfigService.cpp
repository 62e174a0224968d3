/*
 * Answers settings from two maps, the registered defaults and the fetched values, both guarded by
 * one mutex. The asynchronous calls queue tasks on the worker with the same delay, so they take
 * effect in the order they were posted. Each task does its work first and then passes the
 * continuation to the dispatcher. GetValue reads the maps on the calling thread, so it sees a
 * change only after the task has run.
 */
#include "platform/sdk/RemoteConfigService.hpp"

#include <nlohmann/json.hpp>

#include <limits>

#include "platform/files/DataDirectory.hpp"
#include "platform/files/JsonFile.hpp"
#include "platform/log/Log.hpp"

namespace Platform {

RemoteConfigService::RemoteConfigService(MainThreadDispatcher toMainThread,
                                         RemoteConfigServiceSettings settings)
    : toMainThread(std::move(toMainThread)), settings(settings) {}

void RemoteConfigService::SetDefaultsAsync(RemoteConfigDefaults newDefaults,
                                           std::function<void()> onMainThread) {
    worker.PostAfter(settings.fetchSeconds, [this, newDefaults = std::move(newDefaults),
                                             onMainThread = std::move(onMainThread)]() mutable {
        {
            std::lock_guard guard(mutex);
            // Merges rather than replaces: a key registered earlier and absent here keeps its
            // default, and a repeated key takes the newer value.
            for (auto& [key, value] : newDefaults) defaults[key] = std::move(value);
        }
        // The lock is released by now, so a dispatcher or continuation that calls GetValue cannot
        // deadlock on the mutex.
        if (onMainThread) toMainThread(std::move(onMainThread));
    });
}

void RemoteConfigService::FetchAndActivateAsync(std::function<void(bool)> onMainThread) {
    // The data directory is looked up by the caller, not on the service's thread.
    std::filesystem::path file;
    try {
        file = DataDirectory::Resolve() / kFileName;
    } catch (const std::exception& error) {
        // The path stays empty, which the task turns into activated == false, so the caller still
        // gets its continuation.
        Log::Error(std::string("Remote settings: ") + error.what());
    }
    worker.PostAfter(settings.fetchSeconds, [this, file, onMainThread = std::move(onMainThread)] {
        RemoteConfigDefaults fetched;
        const bool activated = !file.empty() && ReadRemoteValues(file, fetched);
        if (activated) {
            std::lock_guard guard(mutex);
            // Replaces the whole map: with {a: 1, b: 2} active, a file holding only {a: 3} sends b
            // back to its default.
            active = std::move(fetched);
        }
        if (onMainThread) toMainThread([onMainThread, activated] { onMainThread(activated); });
    });
}

RemoteConfigValue RemoteConfigService::GetValue(const std::string& key) const {
    std::lock_guard guard(mutex);
    if (const auto it = active.find(key); it != active.end())
        return {key, it->second, RemoteValueSource::Remote};
    if (const auto it = defaults.find(key); it != defaults.end())
        return {key, it->second, RemoteValueSource::Default};
    return {key, std::monostate{}, RemoteValueSource::Static};
}

bool RemoteConfigService::ReadRemoteValues(const std::filesystem::path& file,
                                           RemoteConfigDefaults& out) {
    std::error_code missing;
    // With the error_code overload, a failed check counts as a missing file instead of throwing.
    if (!std::filesystem::exists(file, missing)) return false;
    const std::string name = file.string();
    nlohmann::json root;
    try {
        root = JsonFile::Read(file);
        if (!root.is_object()) throw JsonFileError(file, "the top level must be an object", 0);
    } catch (const JsonFileError& error) {
        Log::Error("Remote settings " + name + " is malformed: " + error.Reason() +
                   "; the values in force stay");
        return false;
    }
    for (const auto& [key, value] : root.items()) {
        // An unsigned value above the int64 maximum, such as 9223372036854775808, fails the
        // integer test and is stored as a double.
        if (value.is_boolean())
            out[key] = value.get<bool>();
        else if (value.is_number_integer() &&
                 (!value.is_number_unsigned() ||
                  value.get<std::uint64_t>() <=
                      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
            out[key] = value.get<std::int64_t>();
        else if (value.is_number())
            out[key] = value.get<double>();
        else if (value.is_string())
            out[key] = value.get<std::string>();
        else
            Log::Error("Remote settings " + name + ": \"" + key +
                       "\" must be a number, text or true/false; it is left out");
    }
    // Skipped entries do not fail the read, and an empty object also succeeds, which clears the
    // active values.
    return true;
}

}  // namespace Platform
