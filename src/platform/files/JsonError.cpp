/*
 * Turns the JSON library's exceptions into one-line reasons. A parse error gets a line and column
 * counted from its byte offset, the others only a text, and both lose the library's own prefix
 * when quoted.
 */
#include "platform/files/JsonError.hpp"

#include <algorithm>

namespace Platform {

namespace {

std::string Position(const std::string& text, std::size_t byte) {
    const std::size_t end = std::min<std::size_t>(byte > 0 ? byte - 1 : 0, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

// The library's text after its "[json.exception.<kind>.<id>] " prefix.
std::string Unprefixed(const std::string& what) {
    if (what.starts_with("[json.exception."))
        if (const std::size_t close = what.find("] "); close != std::string::npos)
            return what.substr(close + 2);
    return what;
}

}  // namespace

std::string DescribeJsonParseError(const std::string& text, const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    // The search for the colon starts at "parse error" and so skips the bracketed prefix; without
    // a match the whole text stays.
    if (const std::size_t at = what.find("parse error"); at != std::string::npos)
        if (const std::size_t colon = what.find(": ", at); colon != std::string::npos)
            what = what.substr(colon + 2);
    return "malformed JSON at " + Position(text, e.byte) + ": " + what;
}

std::string DescribeJsonError(const std::string& text, const nlohmann::json::exception& e,
                              bool quoteText) {
    // Tested first, since only this kind carries a byte offset.
    if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e))
        return quoteText ? DescribeJsonParseError(text, *parse)
                         : "malformed JSON at " + Position(text, parse->byte);
    // 406 is the library's number overflow; it has no position to give.
    if (dynamic_cast<const nlohmann::json::out_of_range*>(&e) && e.id == 406)
        return quoteText ? "malformed JSON: " + Unprefixed(e.what())
                         : std::string("malformed JSON: a number too large");
    return quoteText ? "malformed JSON: " + Unprefixed(e.what()) : std::string("malformed JSON");
}

}  // namespace Platform
