#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace Platform {

// "malformed JSON at line L, column C: <what>" for a parse error of `text`.
// The position is recomputed from the byte offset so that the message keeps
// one shape whatever wording the parser uses, and only its <what> is kept.
std::string DescribeJsonParseError(const std::string& text, const nlohmann::json::parse_error& e);

}  // namespace Platform
