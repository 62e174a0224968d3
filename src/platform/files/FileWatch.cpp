/*
 * Polls by comparing a fresh stamp of each file with the one kept at the same index.
 */
#include "platform/files/FileWatch.hpp"

#include <utility>

namespace Platform {

FileWatch::FileWatch(std::vector<std::filesystem::path> watched) : files(std::move(watched)) {
    for (const auto& file : files) stamps.push_back(StampOf(file));
}

bool FileWatch::Changed() {
    bool changed = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Stamp now = StampOf(files[i]);
        if (now == stamps[i]) continue;
        // Renewed without leaving the loop, so files that changed together are reported by one
        // call.
        stamps[i] = now;
        changed = true;
    }
    return changed;
}

FileWatch::Stamp FileWatch::StampOf(const std::filesystem::path& file) {
    std::error_code ec;
    Stamp stamp;
    const auto status = std::filesystem::status(file, ec);
    // A missing file and a directory both give the default stamp, so going from one to the other
    // is no change.
    if (ec || !std::filesystem::is_regular_file(status)) return stamp;
    stamp.written = std::filesystem::last_write_time(file, ec);
    if (ec) return {};
    stamp.size = std::filesystem::file_size(file, ec);
    if (ec) return {};
    stamp.exists = true;
    return stamp;
}

}  // namespace Platform
