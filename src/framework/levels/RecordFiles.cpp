/*
 * Turns a record name into a path below the root and reads that file through the shared JSON
 * cache. A bad name or a JsonFileError from the cache comes out as a RecordError carrying the same
 * path that DisplayPath gives.
 */
#include "framework/levels/RecordFiles.hpp"

#include <cerrno>

#include "framework/levels/RecordError.hpp"
#include "platform/files/JsonFileCache.hpp"

namespace Vantoril::Records {

namespace {

std::string FileName(std::string_view name) {
    std::string file(name);
    // The extension is optional: "chapters/Chapter_1" and "chapters/Chapter_1.json" name the same
    // file.
    if (!file.ends_with(".json")) file += ".json";
    return file;
}

}  // namespace

RecordFiles::RecordFiles(std::filesystem::path root) : root(std::move(root)) {}

std::string RecordFiles::DisplayPath(std::string_view name) const {
    return (root / FileName(name)).string();
}

std::shared_ptr<const nlohmann::json> RecordFiles::Read(std::string_view name,
                                                        std::string_view namedBy) const {
    const std::string display = DisplayPath(name);
    // Joining a path with an absolute one discards the left side, so a name with a leading slash
    // would ignore the root.
    if (name.empty() || name.starts_with('/'))
        throw RecordError(display, "'" + std::string(name) +
                                       "' is not a record name (a path below the asset root)");
    try {
        Platform::JsonReadOptions options;
        options.comments = true;  // authors leave notes in data files
        return Platform::JsonFileCache::Shared().Read(root / FileName(name), options);
    } catch (const Platform::JsonFileError& e) {
        // Only a missing file gets the note on who named it; for other errors the cache's own
        // reason is passed on.
        if (e.ErrorNumber() != ENOENT) throw RecordError(display, e.Reason());
        std::string reason = "no such record file";
        if (!namedBy.empty()) reason += " (named by " + std::string(namedBy) + ")";
        throw RecordError(display, reason);
    }
}

}  // namespace Vantoril::Records
