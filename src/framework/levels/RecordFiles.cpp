#include "framework/levels/RecordFiles.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "framework/levels/RecordError.hpp"
#include "platform/files/JsonError.hpp"

namespace Vantoril::Records {

namespace {

std::string FileName(std::string_view name) {
    std::string file(name);
    if (!file.ends_with(".json")) file += ".json";
    return file;
}

}  // namespace

RecordFiles::RecordFiles(std::filesystem::path root) : root(std::move(root)) {}

std::string RecordFiles::DisplayPath(std::string_view name) const {
    return (root / FileName(name)).string();
}

nlohmann::json RecordFiles::Read(std::string_view name, std::string_view namedBy) const {
    const std::string display = DisplayPath(name);
    if (name.empty() || name.starts_with('/'))
        throw RecordError(display, "'" + std::string(name) +
                                       "' is not a record name (a path below the asset root)");
    const std::filesystem::path path = root / FileName(name);
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open() || !in) {
        std::string reason = "no such record file";
        if (!namedBy.empty()) reason += " (named by " + std::string(namedBy) + ")";
        throw RecordError(display, reason);
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    try {
        // Authors leave notes in data files; comments are allowed.
        return nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        throw RecordError(display, Platform::DescribeJsonParseError(text, e));
    }
}

}  // namespace Vantoril::Records
