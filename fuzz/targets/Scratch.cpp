/*
 * Gives a fuzzing process its own folder and puts inputs and shipped assets into it as files.
 * Writing and copying both go through Root(), whose first call picks and prepares the folder, so
 * they need no set-up call before them. The path stays the same for the life of the process.
 */
#include "targets/Scratch.hpp"

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <stdexcept>

#include <unistd.h>

namespace LurkwoodFuzz {

namespace {

void RemoveRoot() {
    std::error_code ec;
    std::filesystem::remove_all(Scratch::Root(), ec);
}

// The process id keeps parallel runs apart: process 4321 gets /dev/shm/lurkwood-fuzz-4321, or the
// same name under the temporary directory when /dev/shm is not a directory.
std::filesystem::path MakeRoot() {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
    const auto root = base / ("lurkwood-fuzz-" + std::to_string(::getpid()));
    // Process ids are reused, so an earlier run may have left a folder of this name.
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(root);
    // The data directory must be this user's alone, or the game refuses it.
    std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    return root;
}

}  // namespace

const std::filesystem::path& Scratch::Root() {
    static const std::filesystem::path root = [] {
        auto made = MakeRoot();
        std::atexit(RemoveRoot);
        return made;
    }();
    return root;
}

// An absolute path would replace Root() in the join, so callers must pass a relative one.
std::filesystem::path Scratch::Write(const std::filesystem::path& relative,
                                     std::span<const std::uint8_t> bytes) {
    const auto file = Root() / relative;
    std::filesystem::create_directories(file.parent_path());
    // Truncating keeps the tail of a longer earlier input out of a shorter new one.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

std::filesystem::path Scratch::Write(const std::filesystem::path& relative, std::string_view text) {
    return Write(relative, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void Scratch::CopyAssets(std::initializer_list<std::string_view> folders) {
    const std::filesystem::path assets = LURKWOOD_ASSET_DIR;
    for (const auto folder : folders) {
        const auto target = Root() / folder;
        // The copy does not make missing parents: "levels/records" needs "levels" to exist first.
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy(assets / folder, target,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace LurkwoodFuzz
