#pragma once
// Authored data records by name, read from JSON files below the asset root:
// "chapters/Chapter_1" is <root>/chapters/Chapter_1.json. Records name each
// other this way, the same as templates name their prefabs.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Vantoril::Records {

class RecordFiles {
public:
    explicit RecordFiles(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root; }
    // How messages name a record's file: the root joined with its file name.
    std::string DisplayPath(std::string_view name) const;

    // The parsed file, shared with every reader of the same text (records are
    // read at every start of a game). Throws RecordError naming the file when
    // it is missing (and, when given, who named it) or is not valid JSON.
    std::shared_ptr<const nlohmann::json> Read(std::string_view name,
                                               std::string_view namedBy = {}) const;

private:
    std::filesystem::path root;
};

}  // namespace Vantoril::Records
