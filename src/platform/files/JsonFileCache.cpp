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

}  // namespace

JsonFileCache& JsonFileCache::Shared() {
    // Never destroyed: freeing every kept tree one node at a time would only
    // delay the process's end, which gives the memory back at once.
    static JsonFileCache* const shared = new JsonFileCache(kSharedKeptBytes);
    return *shared;
}

std::shared_ptr<const nlohmann::json> JsonFileCache::Read(const std::filesystem::path& file,
                                                          const JsonReadOptions& options) {
    std::string text = JsonFile::ReadText(file, options);
    std::string key = KeyOf(file, options);
    {
        std::lock_guard lock(mutex);
        if (const auto it = index.find(key); it != index.end() && it->second->text == text) {
            order.splice(order.end(), order, it->second);
            return it->second->tree;
        }
    }
    // Parsed outside the lock: other threads read on meanwhile.
    auto tree = std::make_shared<const nlohmann::json>(JsonFile::Parse(text, file, options));
    Keep(std::move(key), std::move(text), tree);
    return tree;
}

std::size_t JsonFileCache::KeptBytes() const {
    std::lock_guard lock(mutex);
    return kept;
}

void JsonFileCache::Keep(std::string key, std::string text,
                         std::shared_ptr<const nlohmann::json> tree) {
    std::lock_guard lock(mutex);
    if (const auto it = index.find(key); it != index.end()) Forget(it->second);
    kept += text.size();
    order.push_back({std::move(key), std::move(text), std::move(tree)});
    index[order.back().key] = std::prev(order.end());
    while (kept > maxKeptBytes && !order.empty()) Forget(order.begin());
}

void JsonFileCache::Forget(Entry entry) {
    kept -= entry->text.size();
    index.erase(entry->key);
    order.erase(entry);
}

}  // namespace Platform
