/*
 * Locates the asset folder by looking for the marker file. An explicit choice, by option and then
 * by environment, is checked by Chosen and ends the search either way; only without one does Find
 * try the places beside the program, collecting each miss for the final error message.
 */
#include "platform/files/AssetDirectory.hpp"

#include <cstdlib>

namespace Platform {

namespace {

std::filesystem::path Canonical(const std::filesystem::path& folder) {
    std::error_code ec;
    // Resolves links and dots as far as the path exists; on an error the folder is returned as
    // given, so this step never fails a search.
    const auto canonical = std::filesystem::weakly_canonical(folder, ec);
    return ec ? folder : canonical;
}

std::filesystem::path Chosen(const std::filesystem::path& folder, const std::string& by) {
    if (!AssetDirectory::HoldsAssets(folder))
        throw AssetDirectoryError("assets: " + by + " names '" + folder.string() +
                                  "', which holds no " + AssetDirectory::kMarker);
    return Canonical(folder);
}

}  // namespace

bool AssetDirectory::HoldsAssets(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error code overload makes an unreadable or missing folder count as not holding assets
    // instead of throwing.
    return !folder.empty() && std::filesystem::is_regular_file(folder / kMarker, ec);
}

std::filesystem::path AssetDirectory::ProgramDirectory() {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path AssetDirectory::Find(
    const std::filesystem::path& chosen,
    const std::vector<std::filesystem::path>& relativeToProgram) {
    if (!chosen.empty()) return Chosen(chosen, "--asset-dir");
    // A variable set to the empty string counts as unset.
    if (const char* env = std::getenv(kEnvironment); env && *env)
        return Chosen(env, std::string("$") + kEnvironment);
    const auto program = ProgramDirectory();
    std::string looked;
    for (const auto& relative : relativeToProgram) {
        const auto folder = program / relative;
        if (HoldsAssets(folder)) return Canonical(folder);
        looked += (looked.empty() ? "" : ", ") + Canonical(folder).string();
    }
    throw AssetDirectoryError("assets: none found beside the program (looked in " + looked +
                              "); give --asset-dir DIR or set $" + kEnvironment);
}

}  // namespace Platform
