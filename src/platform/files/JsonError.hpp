#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace Platform {

// "malformed JSON at line L, column C: <what>" for a parse error of `text`.
// The position is recomputed from the byte offset so that the message keeps
// one shape whatever wording the parser uses, and only its <what> is kept.
std::string DescribeJsonParseError(const std::string& text, const nlohmann::json::parse_error& e);

// Any failure of the parser on `text`: a syntax error as above, a number
// too large for a double ("1e999"), or whatever else the library raises.
// `quoteText` false leaves out everything the parser quotes from the text,
// for files that hold secrets: the message then says where, never what.
std::string DescribeJsonError(const std::string& text, const nlohmann::json::exception& e,
                              bool quoteText);

}  // namespace Platform
