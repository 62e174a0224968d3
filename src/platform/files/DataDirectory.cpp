/*
 * Decides where the user's data lives and makes sure the place is private. Resolve picks the
 * override, then XDG_DATA_HOME, then the home directory, without creating anything. Path builds on
 * it, creating the directory and checking owner and mode on each call. The override is
 * process-wide state without a lock, so set it before other threads ask for the path.
 */
#include "platform/files/DataDirectory.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/files/FileError.hpp"
#include "platform/files/FileSystem.hpp"

namespace Platform {

namespace {

// A function-local static is built on first use, so it is ready even for callers that run during
// static initialisation.
std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> path;
    return path;
}

// The base directory rules say a relative value is invalid and must be ignored.
std::optional<std::filesystem::path> AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// HOME can be missing under service managers; the password database still knows.
std::optional<std::filesystem::path> HomeDirectory() {
    if (auto home = AbsoluteVariable("HOME")) return home;
    // sysconf may answer -1 when there is no fixed limit; 16384 bytes are used then.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing user gives 0 with a null result, so both are checked. The entry's strings point
    // into the buffer, so the path is copied out before it goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return std::filesystem::path(found->pw_dir);
    return std::nullopt;
}

// Anyone who can write the directory can swap the save for a link or plant
// files the game then trusts; root owns system places and may write anyway.
void RefuseShared(const std::filesystem::path& directory) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0)
        throw FileError("Cannot inspect data directory", directory, errno);
    // Mode 0755 passes, while 0775 is refused for its group write bit.
    const bool othersWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    const bool otherOwner = info.st_uid != ::geteuid() && info.st_uid != 0;
    if (!othersWrite && !otherOwner) return;
    char reason[160];
    if (othersWrite)
        std::snprintf(reason, sizeof reason,
                      "other users can write it (mode %04o); make it private (chmod go-w)",
                      static_cast<unsigned>(info.st_mode & 07777));
    else
        std::snprintf(reason, sizeof reason, "it belongs to another user (uid %u)",
                      static_cast<unsigned>(info.st_uid));
    throw FileError("Refusing data directory", directory, reason);
}

}  // namespace

std::filesystem::path DataDirectory::Resolve() {
    if (Override()) return *Override();
    if (auto dataHome = AbsoluteVariable("XDG_DATA_HOME")) return *dataHome / kApplicationName;
    if (auto home = HomeDirectory()) return *home / ".local" / "share" / kApplicationName;
    throw std::runtime_error(
        "Cannot find the data directory: neither XDG_DATA_HOME nor a home directory is known");
}

std::filesystem::path DataDirectory::Path() {
    const std::filesystem::path directory = Resolve();
    try {
        FileSystem::CreateDirectories(directory);
    } catch (const FileError& error) {
        // Rethrown to name the whole data directory instead of the parent that failed, keeping the
        // errno value.
        throw FileError("Cannot create data directory", directory, error.ErrorNumber());
    }
    // Runs after creation because a directory that already existed keeps its old owner and mode.
    RefuseShared(directory);
    return directory;
}

void DataDirectory::SetOverride(const std::filesystem::path& path) {
    if (path.empty()) throw std::invalid_argument("The data directory override is empty");
    // Normalising is purely textual: "saves/../data" set from /srv becomes /srv/data, without
    // consulting links.
    Override() = std::filesystem::absolute(path).lexically_normal();
}

void DataDirectory::ClearOverride() {
    Override().reset();
}

}  // namespace Platform
