#pragma once
// Parsed JSON files, each kept beside the text it was parsed from. A read
// hands out the kept tree while the text is the same byte for byte, so an
// edited file is never missed; only the parse is saved. Every level run
// reads the same few hundred KiB of templates and records, and a process
// that plays many runs (the level checker, bots, the tests, the benchmarks)
// would parse them again at every start: the asset readers share one cache
// for the whole process. Not for the data directory, whose files change and
// may hold secrets.
//
// Opening and reading a file costs several times what asking after it does,
// so a file that has stayed as it was long enough is not read again: while
// the file system reports the very same file, size and change times, the kept
// text is what it holds. That holds only for a file whose last change was
// well before it was read (two writes within one tick of the file system's
// clock leave the same times), so a file changed shortly before a read is
// compared byte for byte at every read until it has settled.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/files/FileSystem.hpp"
#include "platform/files/JsonFile.hpp"

namespace Platform {

class JsonFileCache {
public:
    // Far above the game's assets together; tests read from many folders.
    static constexpr std::size_t kSharedKeptBytes = 16u << 20;
    // Far coarser than any file system's clock (FAT's two seconds included).
    static constexpr std::chrono::seconds kSettledAfter{4};

    // The kept texts together stay below maxKeptBytes: past it the least
    // recently read are let go. A file unchanged for settledAfter when it was
    // read is known by its stamp from then on.
    explicit JsonFileCache(std::size_t maxKeptBytes,
                           std::chrono::nanoseconds settledAfter = kSettledAfter)
        : maxKeptBytes(maxKeptBytes), settledAfter(settledAfter) {}
    JsonFileCache(const JsonFileCache&) = delete;
    JsonFileCache& operator=(const JsonFileCache&) = delete;

    // The one the asset readers share.
    static JsonFileCache& Shared();

    // As JsonFile::Read, the same errors included; a failure keeps nothing.
    // The tree is shared: never changed by anyone. Safe from any thread.
    std::shared_ptr<const nlohmann::json> Read(const std::filesystem::path& file,
                                               const JsonReadOptions& options = {});

    std::size_t KeptBytes() const;
    // How many reads read their file's text (for the others its stamp sufficed).
    std::size_t FilesOpened() const;

private:
    struct Kept {
        std::string key;
        std::string text;
        std::shared_ptr<const nlohmann::json> tree;
        FileStamp stamp;
        bool settled = false;
    };
    using Entry = std::list<Kept>::iterator;

    // The kept tree of a settled file whose stamp is still the same, or null.
    std::shared_ptr<const nlohmann::json> KeptWhileUnchanged(const std::string& key,
                                                             const std::filesystem::path& file);
    void Keep(std::string key, std::string text, std::shared_ptr<const nlohmann::json> tree,
              const FileStamp& stamp, bool settled);
    void Forget(Entry entry);

    const std::size_t maxKeptBytes;
    const std::chrono::nanoseconds settledAfter;
    mutable std::mutex mutex;
    std::list<Kept> order;  // least recently read first
    std::unordered_map<std::string, Entry> index;
    std::size_t kept = 0;
    std::size_t opened = 0;
};

}  // namespace Platform
