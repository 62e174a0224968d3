#include "platform/files/FileSystem.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/files/FileError.hpp"

namespace Platform {

namespace {

// Closes on every path out; a failed close after a successful fsync cannot
// lose data any more, so only the explicit Close reports it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd; }
    bool Valid() const { return fd >= 0; }
    // close(2) is not retried on EINTR: on Linux the descriptor is gone anyway.
    int Close() {
        const int result = ::close(fd);
        fd = -1;
        return result;
    }

private:
    int fd;
};

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a plain file";
}

void WriteAll(int fd, const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR) continue;
            throw FileError("Cannot write", path, errno);
        }
        written += static_cast<std::size_t>(put);
    }
}

std::filesystem::path DirectoryOf(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

FileStamp StampFrom(const struct stat& info) {
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.mode = static_cast<std::uint32_t>(info.st_mode);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNsPerSecond +
                       static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    stamp.changedNs = static_cast<std::int64_t>(info.st_ctim.tv_sec) * kNsPerSecond +
                      static_cast<std::int64_t>(info.st_ctim.tv_nsec);
    return stamp;
}

}  // namespace

Bytes FileSystem::ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileStamp ignored;
    return ReadFile(path, maxBytes, ignored);
}

std::optional<FileStamp> FileSystem::StampOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return StampFrom(info);
}

Bytes FileSystem::ReadFile(const std::filesystem::path& path, std::size_t maxBytes,
                           FileStamp& stampBefore) {
    // Without O_NONBLOCK a FIFO in the file's place would hold the open until
    // some writer came along, which may be never.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.Valid()) throw FileError("Cannot open", path, errno);

    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) throw FileError("Cannot stat", path, errno);
    stampBefore = StampFrom(info);
    if (S_ISDIR(info.st_mode)) throw FileError("Cannot read", path, EISDIR);
    if (!S_ISREG(info.st_mode))
        throw FileError("Cannot read", path,
                        std::string("not a regular file (") + KindOf(info.st_mode) + ")");
    const auto reported = static_cast<std::uint64_t>(info.st_size > 0 ? info.st_size : 0);
    if (reported > maxBytes) throw FileError("Cannot read", path, EFBIG);

    // Read straight into the result, with a byte to spare so that the end
    // of a file of the size it reported shows without growing.
    constexpr std::size_t kLeastRoom = 64 * 1024;
    Bytes bytes(static_cast<std::size_t>(reported) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(filled + std::max(filled / 2, kLeastRoom));
        const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileError("Cannot read", path, errno);
        }
        if (got == 0) break;
        // The size can change under us; the limit holds for what is read.
        if (static_cast<std::size_t>(got) > maxBytes - filled)
            throw FileError("Cannot read", path, EFBIG);
        const bool shortOfRoom = static_cast<std::size_t>(got) < bytes.size() - filled;
        filled += static_cast<std::size_t>(got);
        // A file on disk answers short only at its end, so no further read is
        // needed to see it; files that report no size (the kernel's own) may
        // answer a page at a time and are read until they say no more.
        if (shortOfRoom && reported > 0 && filled >= reported) break;
    }
    bytes.resize(filled);
    return bytes;
}

void FileSystem::WriteFileDurably(const std::filesystem::path& path,
                                  std::span<const std::uint8_t> bytes) {
    // O_EXCL: never an existing file, and never through a link planted in
    // its place (O_EXCL does not follow one; O_NOFOLLOW says so twice).
    FileDescriptor file(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.Valid()) throw FileError("Cannot create", path, errno);

    WriteAll(file.Get(), path, bytes);
    // Without this a rename can reach the disk before the data does, and a
    // power cut then leaves an empty or zero-filled file under the new name.
    if (::fsync(file.Get()) != 0) throw FileError("Cannot sync", path, errno);
    if (file.Close() != 0) throw FileError("Cannot close", path, errno);
}

void FileSystem::WriteFileAtomically(const std::filesystem::path& path,
                                     std::span<const std::uint8_t> bytes,
                                     const std::filesystem::path& temporaryPath) {
    // A temporary file left by a crash (or a link put there by someone else)
    // gives way: unlinking removes the entry itself, never what it points to.
    Remove(temporaryPath);
    try {
        WriteFileDurably(temporaryPath, bytes);
    } catch (const FileError& error) {
        // Only what this call created is removed; a name taken again in the
        // meantime belongs to someone else.
        if (error.ErrorNumber() != EEXIST) ::unlink(temporaryPath.c_str());
        throw;
    }
    try {
        Rename(temporaryPath, path);
    } catch (const FileError&) {
        // Best effort: a leftover temporary file is harmless, only untidy.
        ::unlink(temporaryPath.c_str());
        throw;
    }
}

void FileSystem::WriteFileAtomically(const std::filesystem::path& path,
                                     std::span<const std::uint8_t> bytes) {
    std::filesystem::path temporary = path;
    temporary += "-tmp";
    WriteFileAtomically(path, bytes, temporary);
}

void FileSystem::AppendFile(const std::filesystem::path& path,
                            std::span<const std::uint8_t> bytes) {
    FileDescriptor file(::open(
        path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (!file.Valid()) {
        // What a FIFO without a reader and a link answer to these flags.
        if (errno == ENXIO)
            throw FileError("Cannot append to", path, "not a regular file (a FIFO)");
        if (errno == ELOOP)
            throw FileError("Cannot append to", path, "a symbolic link, which is never followed");
        throw FileError("Cannot append to", path, errno);
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) throw FileError("Cannot stat", path, errno);
    if (!S_ISREG(info.st_mode))
        throw FileError("Cannot append to", path,
                        std::string("not a regular file (") + KindOf(info.st_mode) + ")");
    WriteAll(file.Get(), path, bytes);
    if (file.Close() != 0) throw FileError("Cannot close", path, errno);
}

bool FileSystem::Exists(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw FileError("Cannot inspect", path, errno);
}

bool FileSystem::Remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0) return true;
    const int error = errno;
    if (error == ENOENT) return false;
    // A read-only file system refuses even the removal of a missing file; a
    // message about a file that is not there would send the reader astray.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return false;
    throw FileError("Cannot remove", path, error);
}

void FileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw FileError("Cannot rename " + from.string() + " to", to, errno);
    const std::filesystem::path toDirectory = DirectoryOf(to);
    SyncDirectory(toDirectory);
    const std::filesystem::path fromDirectory = DirectoryOf(from);
    if (fromDirectory != toDirectory) SyncDirectory(fromDirectory);
}

void FileSystem::SyncDirectory(const std::filesystem::path& directory) {
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) throw FileError("Cannot open directory", directory, errno);
    if (::fsync(dir.Get()) != 0 && errno != EINVAL)
        throw FileError("Cannot sync directory", directory, errno);
}

void FileSystem::CreateDirectories(const std::filesystem::path& path, unsigned mode) {
    std::filesystem::path current;
    for (const auto& part : path) {
        current /= part;
        if (part.empty() || part == "/" || part == "." || part == "..") continue;
        if (::mkdir(current.c_str(), static_cast<mode_t>(mode)) == 0) {
            // The new entry lives in the parent: without this a power cut can
            // take the directory away, and the first save in it with it.
            SyncDirectory(DirectoryOf(current));
            continue;
        }
        const int error = errno;
        if (error != EEXIST) throw FileError("Cannot create directory", current, error);
        struct stat info {};
        if (::stat(current.c_str(), &info) != 0)
            throw FileError("Cannot create directory", current, errno);
        if (!S_ISDIR(info.st_mode)) throw FileError("Cannot create directory", current, ENOTDIR);
    }
}

}  // namespace Platform
