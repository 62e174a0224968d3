#pragma once
// The application's private data directory: $XDG_DATA_HOME/lurkwood, else
// ~/.local/share/lurkwood, unless an override (the --data-dir option, tests)
// names another one.
#include <filesystem>

namespace Platform {

class DataDirectory {
public:
    static constexpr const char* kApplicationName = "lurkwood";

    // The directory, created with its parents (mode 0700) when missing.
    // Throws FileError naming the directory when it cannot be created, or
    // when other users can write it (group or world writable, or owned by
    // someone else than this user or root).
    static std::filesystem::path Path();
    // Where the directory is, without touching the disk. Throws
    // std::runtime_error when neither XDG_DATA_HOME nor a home is known.
    static std::filesystem::path Resolve();

    // A relative override is made absolute now, so a later change of the
    // working directory does not move the data.
    static void SetOverride(const std::filesystem::path& path);
    static void ClearOverride();
};

}  // namespace Platform
