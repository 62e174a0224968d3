/*
 * Reads a file's text under a size cap and parses it, Read being ReadText followed by Parse with
 * the same options. Failures of the file system and of the parser both leave as JsonFileError,
 * where a nonzero error number tells a refused read or size from bad content.
 */
#include "platform/files/JsonFile.hpp"

#include <cerrno>

#include "platform/files/FileError.hpp"
#include "platform/files/FileSystem.hpp"
#include "platform/files/JsonError.hpp"

namespace Platform {

// The base is built before the members, so the message has copied the reason by the time it is
// moved from.
JsonFileError::JsonFileError(const std::filesystem::path& file, std::string reason, int errorNumber)
    : std::runtime_error(file.string() + ": " + reason),
      reason(std::move(reason)),
      errorNumber(errorNumber) {}

std::string JsonFile::ReadText(const std::filesystem::path& file, const JsonReadOptions& options) {
    FileStamp ignored;
    return ReadText(file, options, ignored);
}

std::string JsonFile::ReadText(const std::filesystem::path& file, const JsonReadOptions& options,
                               FileStamp& stampBefore) {
    Bytes bytes;
    try {
        bytes = FileSystem::ReadFile(file, options.maxBytes, stampBefore);
    } catch (const FileError& error) {
        if (error.ErrorNumber() == EFBIG)
            throw JsonFileError(file, "larger than " + std::to_string(options.maxBytes) + " bytes",
                                EFBIG);
        throw JsonFileError(file, "cannot read the file: " + error.Reason(), error.ErrorNumber());
    }
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

nlohmann::json JsonFile::Read(const std::filesystem::path& file, const JsonReadOptions& options) {
    return Parse(ReadText(file, options), file, options);
}

nlohmann::json JsonFile::Parse(const std::string& text, const std::filesystem::path& file,
                               const JsonReadOptions& options) {
    // Text from Read has already passed this cap; the check is for callers that bring their own
    // text.
    if (text.size() > options.maxBytes)
        throw JsonFileError(file, "larger than " + std::to_string(options.maxBytes) + " bytes",
                            EFBIG);
    struct TooDeep {};
    // depth: the containers around the value; a container at kMaxNesting is one too many.
    const auto limitNesting = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using Event = nlohmann::json::parse_event_t;
        const bool opens = event == Event::object_start || event == Event::array_start;
        // The outermost container comes with depth 0, so the 512th, at depth 511, still passes and
        // the 513th throws. Returning false instead would only drop that value and let the parse
        // go on.
        if (opens && depth >= JsonReadOptions::kMaxNesting) throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text, limitNesting, true, options.comments);
    } catch (const nlohmann::json::exception& e) {
        // For a secret file the parser's quotes from the text are left out.
        throw JsonFileError(file, DescribeJsonError(text, e, !options.secret), 0);
    } catch (const TooDeep&) {
        throw JsonFileError(file,
                            "malformed JSON: nested deeper than " +
                                std::to_string(JsonReadOptions::kMaxNesting) + " levels",
                            0);
    }
}

}  // namespace Platform
