#pragma once
// Values fixed per build that the service bindings need: the advertising
// network's application key and the install-attribution event tokens. They
// live in "build_settings.json" in the assets, never in the code, and are
// never written to the log: messages about them name the setting, not its
// value.
//
//   {
//     "ad_network": { "app_key": "<9 lowercase letters or digits>" },
//     "attribution_tokens": { "<milestone name>": "<6 lowercase letters or digits>", ... }
//   }
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace Platform {

class BuildSettings {
public:
    static constexpr const char* kFileName = "build_settings.json";
    static constexpr std::size_t kAppKeyLength = 9;
    static constexpr std::size_t kTokenLength = 6;

    // A missing or malformed file is an error line naming it and empty
    // settings; a malformed value is an error line naming the setting, and
    // the value is left out.
    static BuildSettings LoadFile(const std::filesystem::path& file);

    // The settings the bindings read; the program installs them at start-up
    // (from the assets folder). Until then they are empty.
    static void Install(BuildSettings settings);
    static BuildSettings Current();

    // Empty when not set.
    const std::string& AdNetworkAppKey() const { return appKey; }
    // Empty when there is no token of that name.
    std::string AttributionToken(std::string_view name) const;
    std::size_t AttributionTokenCount() const { return tokens.size(); }

    void SetAdNetworkAppKey(std::string key) { appKey = std::move(key); }
    void SetAttributionToken(std::string name, std::string token);

private:
    std::string appKey;
    std::map<std::string, std::string, std::less<>> tokens;
};

}  // namespace Platform
