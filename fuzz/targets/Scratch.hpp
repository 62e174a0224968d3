#pragma once
// A private folder for one fuzzing process: most readers take a file, so each
// input is written into it (under /dev/shm when there is one, so the disk is
// left alone) and read back through the very entry point the game uses.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace LurkwoodFuzz {

class Scratch {
public:
    // The folder, created on first use and removed when the process exits.
    static const std::filesystem::path& Root();

    // Writes the bytes to Root() / relative, creating folders on the way.
    static std::filesystem::path Write(const std::filesystem::path& relative,
                                       std::span<const std::uint8_t> bytes);
    static std::filesystem::path Write(const std::filesystem::path& relative,
                                       std::string_view text);

    // Copies the named folders of the shipped assets below Root().
    static void CopyAssets(std::initializer_list<std::string_view> folders);
};

}  // namespace LurkwoodFuzz
