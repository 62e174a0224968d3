#pragma once
// Parsed JSON files, each kept beside the text it was parsed from. A read
// reads the file again and hands out the kept tree while the text is the same
// byte for byte, so an edited file is never missed; only the parse is saved.
// Every level run reads the same few hundred KiB of templates and records,
// and a process that plays many runs (the level checker, bots, the tests,
// the benchmarks) would parse them again at every start: the asset readers
// share one cache for the whole process. Not for the data directory, whose
// files change and may hold secrets.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/files/JsonFile.hpp"

namespace Platform {

class JsonFileCache {
public:
    // Far above the game's assets together; tests read from many folders.
    static constexpr std::size_t kSharedKeptBytes = 16u << 20;

    // The kept texts together stay below maxKeptBytes: past it the least
    // recently read are let go.
    explicit JsonFileCache(std::size_t maxKeptBytes) : maxKeptBytes(maxKeptBytes) {}
    JsonFileCache(const JsonFileCache&) = delete;
    JsonFileCache& operator=(const JsonFileCache&) = delete;

    // The one the asset readers share.
    static JsonFileCache& Shared();

    // As JsonFile::Read, the same errors included; a failure keeps nothing.
    // The tree is shared: never changed by anyone. Safe from any thread.
    std::shared_ptr<const nlohmann::json> Read(const std::filesystem::path& file,
                                               const JsonReadOptions& options = {});

    std::size_t KeptBytes() const;

private:
    struct Kept {
        std::string key;
        std::string text;
        std::shared_ptr<const nlohmann::json> tree;
    };
    using Entry = std::list<Kept>::iterator;

    void Keep(std::string key, std::string text, std::shared_ptr<const nlohmann::json> tree);
    void Forget(Entry entry);

    const std::size_t maxKeptBytes;
    mutable std::mutex mutex;
    std::list<Kept> order;  // least recently read first
    std::unordered_map<std::string, Entry> index;
    std::size_t kept = 0;
};

}  // namespace Platform
