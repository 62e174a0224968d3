#include "platform/files/JsonFileCache.hpp"

#include <utility>

namespace Platform {

namespace {

// The same text read with other options may parse otherwise (comments) or be
// refused (size), so the options are part of the key.
std::string KeyOf(const std::filesystem::path& file, const JsonReadOptions& options) {
    return file.string() + '\n' + std::to_string(options.maxBytes) + (options.comments ? "c" : "") +
           (options.secret ? "s" : "");
}

// On the clock the file system stamps changes with.
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

JsonFileCache& JsonFileCache::Shared() {
    // Never destroyed: freeing every kept tree one node at a time would only
    // delay the process's end, which gives the memory back at once.
    static JsonFileCache* const shared = new JsonFileCache(kSharedKeptBytes);
    return *shared;
}

std::shared_ptr<const nlohmann::json> JsonFileCache::Read(const std::filesystem::path& file,
                                                          const JsonReadOptions& options) {
    std::string key = KeyOf(file, options);
    if (auto tree = KeptWhileUnchanged(key, file)) return tree;
    // Taken before the stamp: a change after it is later than the stamp says.
    const std::int64_t readAt = NowNs();
    FileStamp stamp;
    std::string text = JsonFile::ReadText(file, options, stamp);
    const bool settled = stamp.changedNs + settledAfter.count() <= readAt;
    {
        std::lock_guard lock(mutex);
        ++opened;
        if (const auto it = index.find(key); it != index.end() && it->second->text == text) {
            it->second->stamp = stamp;
            it->second->settled = settled;
            order.splice(order.end(), order, it->second);
            return it->second->tree;
        }
    }
    // Parsed outside the lock: other threads read on meanwhile.
    auto tree = std::make_shared<const nlohmann::json>(JsonFile::Parse(text, file, options));
    Keep(std::move(key), std::move(text), tree, stamp, settled);
    return tree;
}

std::shared_ptr<const nlohmann::json> JsonFileCache::KeptWhileUnchanged(
    const std::string& key, const std::filesystem::path& file) {
    FileStamp was;
    std::shared_ptr<const nlohmann::json> tree;
    {
        std::lock_guard lock(mutex);
        const auto it = index.find(key);
        if (it == index.end() || !it->second->settled) return nullptr;
        was = it->second->stamp;
        tree = it->second->tree;
    }
    // Asked outside the lock; a file that cannot be asked after is read, and
    // fails as a read fails.
    const std::optional<FileStamp> now = FileSystem::StampOf(file);
    if (!now || *now != was) return nullptr;
    std::lock_guard lock(mutex);
    if (const auto it = index.find(key); it != index.end() && it->second->tree == tree)
        order.splice(order.end(), order, it->second);
    return tree;
}

std::size_t JsonFileCache::KeptBytes() const {
    std::lock_guard lock(mutex);
    return kept;
}

std::size_t JsonFileCache::FilesOpened() const {
    std::lock_guard lock(mutex);
    return opened;
}

void JsonFileCache::Keep(std::string key, std::string text,
                         std::shared_ptr<const nlohmann::json> tree, const FileStamp& stamp,
                         bool settled) {
    std::lock_guard lock(mutex);
    if (const auto it = index.find(key); it != index.end()) Forget(it->second);
    kept += text.size();
    order.push_back({std::move(key), std::move(text), std::move(tree), stamp, settled});
    index[order.back().key] = std::prev(order.end());
    while (kept > maxKeptBytes && !order.empty()) Forget(order.begin());
}

void JsonFileCache::Forget(Entry entry) {
    kept -= entry->text.size();
    index.erase(entry->key);
    order.erase(entry);
}

}  // namespace Platform
