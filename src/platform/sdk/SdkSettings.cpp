// sdk_settings.json, in the application data directory, tunes the stand-ins
// of the outside services. Every entry is optional; a missing file or entry
// keeps the default shown here, which keeps the game playable:
//
//   {
//     "ads": {
//       "fill_probability": 0.9,        chance in [0, 1] that a load is filled
//       "load_delay_seconds": 0.5,      from a load request to its result, >= 0
//       "headless_close_seconds": 2.0,  a full-screen ad closes itself after this, >= 0
//       "rewarded_watch_seconds": 1.5,  closed sooner, a rewarded ad grants nothing, >= 0
//       "seed": 1                       of the fill decisions, a non-negative integer
//                                       (a level run draws them from its own seed)
//     },
//     "analytics": {
//       "dependency_check_seconds": 0.1,  the app-events check finishes after this
//       "social_initialize_seconds": 0.2  the social service is ready after this
//     },
//     "remote_config": {
//       "fetch_seconds": 0.2            each asynchronous step takes this long
//     }
//   }
//
// Malformed JSON is an error line naming the file, and every default stays. A
// value of the wrong kind or out of range is an error line naming the file and
// the setting, and that setting keeps its default. Unknown names are a warning.
#include "platform/sdk/SdkSettings.hpp"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "platform/files/DataDirectory.hpp"
#include "platform/files/JsonFile.hpp"
#include "platform/log/Log.hpp"

namespace Platform {

namespace {

using nlohmann::json;

class Reader {
public:
    explicit Reader(const std::filesystem::path& file) : file(file.string()) {}

    void Seconds(const json& group, const std::string& groupName, const char* key, double& out) {
        Number(group, groupName, key, out, 0.0, 1e6);
    }
    void Number(const json& group, const std::string& groupName, const char* key, double& out,
                double low, double high) {
        const auto it = group.find(key);
        if (it == group.end()) return;
        if (!it->is_number() || it->get<double>() < low || it->get<double>() > high) {
            Bad(groupName, key, "a number from " + Text(low) + " to " + Text(high));
            return;
        }
        out = it->get<double>();
    }
    void Seed(const json& group, const std::string& groupName, const char* key,
              std::uint64_t& out) {
        const auto it = group.find(key);
        if (it == group.end()) return;
        if (!it->is_number_unsigned()) {
            Bad(groupName, key, "a non-negative integer");
            return;
        }
        out = it->get<std::uint64_t>();
    }
    // The group object, or null (with an error line) when it is not an object.
    const json* Group(const json& root, const char* name) {
        const auto it = root.find(name);
        if (it == root.end()) return nullptr;
        if (!it->is_object()) {
            Log::Error("SDK settings " + file + ": \"" + name + "\" must be an object");
            return nullptr;
        }
        return &*it;
    }
    void WarnUnknown(const json& object, const std::string& where,
                     std::initializer_list<const char*> known) {
        for (const auto& [key, value] : object.items()) {
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (!found)
                Log::Warning("SDK settings " + file + ": unknown setting \"" + where + key +
                             "\" ignored");
        }
    }

private:
    void Bad(const std::string& group, const char* key, const std::string& expected) {
        Log::Error("SDK settings " + file + ": \"" + group + "." + key + "\" must be " + expected +
                   "; the default stays");
    }
    static std::string Text(double value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    std::string file;
};

}  // namespace

SdkSettings SdkSettings::Load() {
    std::filesystem::path directory;
    try {
        directory = DataDirectory::Resolve();
    } catch (const std::exception& error) {
        Log::Error(std::string("SDK settings: ") + error.what() + "; using the defaults");
        return {};
    }
    return LoadFile(directory / kFileName);
}

SdkSettings SdkSettings::LoadFile(const std::filesystem::path& file) {
    SdkSettings settings;
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return settings;

    json root;
    try {
        root = JsonFile::Read(file);
    } catch (const JsonFileError& error) {
        Log::Error("Cannot read SDK settings " + file.string() + ": " + error.Reason() +
                   "; using the defaults");
        return settings;
    }
    if (!root.is_object()) {
        Log::Error("Cannot read SDK settings " + file.string() +
                   ": the top level must be an object; using the defaults");
        return settings;
    }

    Reader read(file);
    read.WarnUnknown(root, "", {"ads", "analytics", "remote_config"});
    if (const json* ads = read.Group(root, "ads")) {
        read.Number(*ads, "ads", "fill_probability", settings.ads.fillProbability, 0.0, 1.0);
        read.Seconds(*ads, "ads", "load_delay_seconds", settings.ads.loadDelaySeconds);
        read.Seconds(*ads, "ads", "headless_close_seconds", settings.ads.headlessCloseSeconds);
        read.Seconds(*ads, "ads", "rewarded_watch_seconds", settings.ads.rewardedWatchSeconds);
        read.Seed(*ads, "ads", "seed", settings.ads.seed);
        read.WarnUnknown(*ads, "ads.",
                         {"fill_probability", "load_delay_seconds", "headless_close_seconds",
                          "rewarded_watch_seconds", "seed"});
    }
    if (const json* analytics = read.Group(root, "analytics")) {
        read.Seconds(*analytics, "analytics", "dependency_check_seconds",
                     settings.analytics.dependencyCheckSeconds);
        read.Seconds(*analytics, "analytics", "social_initialize_seconds",
                     settings.analytics.socialInitializeSeconds);
        read.WarnUnknown(*analytics, "analytics.",
                         {"dependency_check_seconds", "social_initialize_seconds"});
    }
    if (const json* remote = read.Group(root, "remote_config")) {
        read.Seconds(*remote, "remote_config", "fetch_seconds", settings.remoteConfig.fetchSeconds);
        read.WarnUnknown(*remote, "remote_config.", {"fetch_seconds"});
    }
    return settings;
}

}  // namespace Platform
