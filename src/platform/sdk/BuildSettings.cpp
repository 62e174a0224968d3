/*
 * Reads the per-build values from JSON, checks their form and keeps one process-wide copy behind a
 * mutex. LoadFile only returns what it read; nothing changes for readers of Current until the
 * result is passed to Install. Bad entries are dropped one by one, so a partly valid file still
 * yields its valid values.
 */
#include "platform/sdk/BuildSettings.hpp"

#include <nlohmann/json.hpp>

#include <mutex>

#include "platform/files/JsonFile.hpp"
#include "platform/log/Log.hpp"

namespace Platform {

namespace {

// Length must match exactly: with length 6, "abc12x" passes, while "ABC123" and "abc12" fail.
// Explicit ranges keep the test independent of the locale.
bool IsLowercaseAlphanumeric(const std::string& text, std::size_t length) {
    if (text.size() != length) return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Function-local statics are built on first use, so Install and Current work even during the
// initialisation of other globals.
std::mutex& CurrentMutex() {
    static std::mutex mutex;
    return mutex;
}
BuildSettings& CurrentSettings() {
    static BuildSettings settings;
    return settings;
}

}  // namespace

BuildSettings BuildSettings::LoadFile(const std::filesystem::path& file) {
    BuildSettings settings;
    const std::string name = file.string();
    nlohmann::json root;
    JsonReadOptions options;
    // The parser quotes what it read, and what it read may be the key.
    options.secret = true;
    try {
        root = JsonFile::Read(file, options);
    } catch (const JsonFileError& error) {
        Log::Error("Cannot read build settings " + name + ": " + error.Reason());
        return settings;
    }
    if (!root.is_object()) {
        Log::Error("Cannot read build settings " + name + ": the top level must be an object");
        return settings;
    }

    // The messages below name the setting only: the values are not for the log.
    const auto network = root.find("ad_network");
    // Points into root, so it is valid only while root lives; null covers both a missing section
    // and a missing key.
    const nlohmann::json* key = nullptr;
    if (network != root.end() && network->is_object()) {
        const auto it = network->find("app_key");
        if (it != network->end()) key = &*it;
    }
    if (key && key->is_string() && IsLowercaseAlphanumeric(key->get<std::string>(), kAppKeyLength))
        settings.appKey = key->get<std::string>();
    else
        Log::Error("Build settings " + name + ": \"ad_network.app_key\" must be " +
                   std::to_string(kAppKeyLength) + " lowercase letters or digits");

    const auto tokens = root.find("attribution_tokens");
    // Returning here keeps an application key accepted above.
    if (tokens == root.end() || !tokens->is_object()) {
        Log::Error("Build settings " + name + ": \"attribution_tokens\" must be an object");
        return settings;
    }
    for (const auto& [tokenName, value] : tokens->items()) {
        if (value.is_string() && IsLowercaseAlphanumeric(value.get<std::string>(), kTokenLength))
            settings.tokens[tokenName] = value.get<std::string>();
        else
            Log::Error("Build settings " + name + ": \"attribution_tokens." + tokenName +
                       "\" must be " + std::to_string(kTokenLength) +
                       " lowercase letters or digits");
    }
    return settings;
}

void BuildSettings::Install(BuildSettings settings) {
    std::lock_guard guard(CurrentMutex());
    CurrentSettings() = std::move(settings);
}

// Returns a copy made under the lock, so a later Install doesn't alter what the caller holds.
BuildSettings BuildSettings::Current() {
    std::lock_guard guard(CurrentMutex());
    return CurrentSettings();
}

std::string BuildSettings::AttributionToken(std::string_view name) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    const auto it = tokens.find(name);
    return it == tokens.end() ? std::string() : it->second;
}

void BuildSettings::SetAttributionToken(std::string name, std::string token) {
    // Replaces an existing token of that name; unlike LoadFile, it doesn't check the form.
    tokens[std::move(name)] = std::move(token);
}

}  // namespace Platform
