#pragma once
// A JSON file from outside the program (assets, the data directory, the
// command line), read whole: only a regular file, never waited on (a FIFO in
// its place is refused at once), at most a size cap, and every failure one
// JsonFileError whose reason the caller puts into its own error type.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/files/FileSystem.hpp"

namespace Platform {

struct JsonReadOptions {
    // Far above any file the game reads (a few KiB), far below what would
    // exhaust memory once parsed (the tree takes ten times the text or more).
    static constexpr std::size_t kDefaultMaxBytes = 4u << 20;

    // Copying, printing and comparing a parsed value walk it recursively:
    // deeper nesting than this (a few KiB of brackets) would exhaust the stack.
    static constexpr int kMaxNesting = 512;

    std::size_t maxBytes = kDefaultMaxBytes;
    bool comments = false;  // authors leave notes in data files
    // The file holds secrets: a reason says where the text is wrong, never
    // what it says.
    bool secret = false;
};

class JsonFileError : public std::runtime_error {
public:
    // what(): "<file>: <reason>".
    JsonFileError(const std::filesystem::path& file, std::string reason, int errorNumber);

    const std::string& Reason() const { return reason; }
    // The system's errno when the file could not be read; 0 for its content.
    int ErrorNumber() const { return errorNumber; }

private:
    std::string reason;
    int errorNumber;
};

class JsonFile {
public:
    static nlohmann::json Read(const std::filesystem::path& file,
                               const JsonReadOptions& options = {});
    // The file's text, unparsed, with the same checks and errors as Read.
    static std::string ReadText(const std::filesystem::path& file,
                                const JsonReadOptions& options = {});
    // The same, and the file's stamp as it was opened, before its text was read.
    static std::string ReadText(const std::filesystem::path& file, const JsonReadOptions& options,
                                FileStamp& stampBefore);
    // Text already read; `file` only names it in errors.
    static nlohmann::json Parse(const std::string& text, const std::filesystem::path& file,
                                const JsonReadOptions& options = {});
};

}  // namespace Platform
