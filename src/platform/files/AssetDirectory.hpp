#pragma once
// Where the program's authored data lives. An installed program finds it
// beside itself, <prefix>/bin/lurkwood next to <prefix>/share/lurkwood/assets,
// wherever the prefix was moved; a build tree keeps a link to the sources'
// assets next to the program. An option or $LURKWOOD_ASSETS points elsewhere.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {

class AssetDirectoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetDirectory {
public:
    static constexpr const char* kEnvironment = "LURKWOOD_ASSETS";
    // A folder is the assets when it holds this file.
    static constexpr const char* kMarker = "catalogue.json";

    // The first of: `chosen` when not empty, $LURKWOOD_ASSETS when set, then
    // the places beside the program (`relativeToProgram` in order, relative
    // to the program's folder). A folder given by the option or the variable
    // must hold the assets: it is an error rather than a silent fallback.
    // Throws AssetDirectoryError naming each place it looked.
    static std::filesystem::path Find(const std::filesystem::path& chosen,
                                      const std::vector<std::filesystem::path>& relativeToProgram);

    // The running program's folder (from /proc/self/exe).
    static std::filesystem::path ProgramDirectory();
    static bool HoldsAssets(const std::filesystem::path& folder);
};

}  // namespace Platform
