#pragma once
// A failed file operation: the message names what was tried, on which path,
// and the system's reason, so a log line alone tells what went wrong.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform {

class FileError : public std::runtime_error {
public:
    // "<action> <path>: <reason>", e.g. "Cannot open /x/data.dat: No such file or directory".
    FileError(std::string_view action, const std::filesystem::path& path, int errorNumber);
    // "<action> <path>: <reason>" for a refusal of our own, such as a file
    // that is not a regular one; ErrorNumber() is 0.
    FileError(std::string_view action, const std::filesystem::path& path, std::string_view reason);

    const std::filesystem::path& Path() const { return path; }
    // The part after the path: the system's reason, or our own.
    const std::string& Reason() const { return reason; }
    // The errno value; 0 when the failure did not come from the system.
    int ErrorNumber() const { return errorNumber; }

private:
    std::filesystem::path path;
    std::string reason;
    int errorNumber;
};

}  // namespace Platform
