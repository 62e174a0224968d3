#pragma once
// A copy of the shipped asset tree for a test to change. Other tests play the
// same tree meanwhile, and a level's start keeps its navigation tiles beside
// its template through a temporary file renamed into place: such a file may
// vanish between being listed and being copied. Temporaries are left out,
// and so is a file gone by the time it is copied.
#include <filesystem>
#include <string>
#include <system_error>

namespace Testing {

inline void CopyShippedAssets(const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    const fs::path from = LURKWOOD_ASSET_DIR;
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        std::error_code error;
        if (entry.is_directory(error)) {
            fs::create_directories(target);
            continue;
        }
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) continue;
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, error);
        if (error && error != std::errc::no_such_file_or_directory)
            throw fs::filesystem_error("cannot copy", entry.path(), target, error);
    }
}

}  // namespace Testing
