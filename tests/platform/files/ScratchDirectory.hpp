/*
 * Gives tests a private place on disk, with small helpers to list, read and write files. The
 * directory lives as long as its ScratchDirectory object, so a fixture holds one as a member and
 * builds its paths from Path(). The helpers keep no state and accept paths outside the scratch
 * directory too.
 */
#pragma once
// A fresh empty directory under the system's temporary directory, removed
// with everything in it when the test is done.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace Testing {

class ScratchDirectory {
public:
    ScratchDirectory() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, and the
        // path is taken from it only afterwards.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lurkwood-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("Cannot create a scratch directory from " + pattern);
        path = pattern;
    }
    ~ScratchDirectory() {
        // The overload with an error code reports a failed removal without throwing, which would
        // end the program in a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // Two copies would own one directory, and the first to go would delete it under the other.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// The names in a directory, sorted; none when it does not exist.
inline std::vector<std::string> FileNames(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("Cannot write " + file.string());
}

}  // namespace Testing
