#include "framework/levels/RecordFiles.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "framework/levels/RecordError.hpp"

namespace Vantoril::Records {

namespace {

std::string FileName(std::string_view name) {
    std::string file(name);
    if (!file.ends_with(".json")) file += ".json";
    return file;
}

// The position is recomputed from the byte offset so that the message keeps
// the same shape whatever wording the parser uses for it.
std::string DescribeParseError(const std::string& text, const nlohmann::json::parse_error& e) {
    const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    std::string what = e.what();
    if (const std::size_t at = what.find("parse error"); at != std::string::npos)
        if (const std::size_t colon = what.find(": ", at); colon != std::string::npos)
            what = what.substr(colon + 2);
    return "malformed JSON at line " + std::to_string(line) + ", column " +
           std::to_string(end - lineStart + 1) + ": " + what;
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
        throw RecordError(display, DescribeParseError(text, e));
    }
}

}  // namespace Vantoril::Records
