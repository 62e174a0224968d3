#pragma once
// Notices when any of a set of files changes on disk: written (its
// modification time or size moved), removed, or made where there was none.
// Polled rather than subscribed: editors save by writing a new file and
// renaming it over the old one, which a watch on the old file would miss.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace Platform {

class FileWatch {
public:
    FileWatch() = default;
    // Takes the files' state now.
    explicit FileWatch(std::vector<std::filesystem::path> files);

    // Whether any file differs from the state last taken; a change is
    // reported once, the state taken again.
    bool Changed();

    const std::vector<std::filesystem::path>& Files() const { return files; }

private:
    struct Stamp {
        bool exists = false;
        std::filesystem::file_time_type written{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::filesystem::path& file);

    std::vector<std::filesystem::path> files;
    std::vector<Stamp> stamps;
};

}  // namespace Platform
