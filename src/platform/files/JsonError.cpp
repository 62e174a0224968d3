#include "platform/files/JsonError.hpp"

#include <algorithm>

namespace Platform {

std::string DescribeJsonParseError(const std::string& text, const nlohmann::json::parse_error& e) {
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

}  // namespace Platform
