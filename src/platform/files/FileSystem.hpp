#pragma once
// File primitives for data that must survive a crash or a power cut. A write
// that has returned is on the disk: file contents are fsynced before they are
// renamed into place, and the directory is fsynced after every rename so the
// new name is durable too. Every failure is a FileError naming the path.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

using Bytes = std::vector<std::uint8_t>;

// What the file system says about a file without reading it: which file it
// is and when it or its metadata last changed. Equal stamps of a file mean
// equal contents only for a file whose last change is older than the
// timestamps' granularity: two writes within one tick leave the same times.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // since the epoch, as the file system keeps it
    std::int64_t changedNs = 0;   // the inode's change time, which no one can set
    bool operator==(const FileStamp&) const = default;
};

class FileSystem {
public:
    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

    // The whole file. A file longer than maxBytes is refused (EFBIG) before
    // anything is allocated for it, so a hostile size cannot exhaust memory.
    // Only a regular file is read: a FIFO, socket or device is refused at
    // once rather than waited on.
    static Bytes ReadFile(const std::filesystem::path& path, std::size_t maxBytes = kNoLimit);
    // The same, and the file's stamp as it was opened, before any byte was read.
    static Bytes ReadFile(const std::filesystem::path& path, std::size_t maxBytes,
                          FileStamp& stampBefore);

    // The stamp of what the path names now (links followed, as a read
    // follows them); none when it cannot be stat-ed.
    static std::optional<FileStamp> StampOf(const std::filesystem::path& path);

    // Creates the file, writes all bytes and fsyncs it. The file must not
    // exist yet (EEXIST), and a link in its place is not followed. Not
    // atomic: a failure can leave a partial file behind.
    static void WriteFileDurably(const std::filesystem::path& path,
                                 std::span<const std::uint8_t> bytes);

    // Writes to temporaryPath durably, then renames it over path. Readers see
    // the old content or the new one, never a mix. Whatever already is at
    // temporaryPath is unlinked first (a link is removed, not followed). On
    // failure the temporary file is removed where possible and path is
    // untouched.
    static void WriteFileAtomically(const std::filesystem::path& path,
                                    std::span<const std::uint8_t> bytes,
                                    const std::filesystem::path& temporaryPath);
    // The same through path + "-tmp".
    static void WriteFileAtomically(const std::filesystem::path& path,
                                    std::span<const std::uint8_t> bytes);

    // Appends the bytes to the file, creating it private (0600) when missing.
    // A link in its place is not followed and only a regular file is
    // written. Not synced: for journals, where a lost tail is acceptable.
    static void AppendFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    // False for a missing path (or a missing parent); other failures, such as
    // a denied search permission, are errors rather than "absent".
    static bool Exists(const std::filesystem::path& path);

    // False when there was nothing to remove. Not followed by a directory
    // fsync: a removal that is undone by a power cut only brings back a
    // stale companion file, which the callers tolerate.
    static bool Remove(const std::filesystem::path& path);

    // rename(2), replacing an existing target, then fsyncs the target's
    // directory (and the source's when it is another one).
    static void Rename(const std::filesystem::path& from, const std::filesystem::path& to);

    // Makes the directory's entries durable. File systems that cannot sync a
    // directory (EINVAL) are accepted as they are.
    static void SyncDirectory(const std::filesystem::path& directory);

    // mkdir -p with the given mode for each directory it creates, each made
    // durable in its parent. An existing non-directory on the way is an
    // error (ENOTDIR).
    static void CreateDirectories(const std::filesystem::path& path, unsigned mode = 0700);
};

}  // namespace Platform
