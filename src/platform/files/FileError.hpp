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

    const std::filesystem::path& Path() const { return path; }
    // The errno value; 0 when the failure did not come from the system.
    int ErrorNumber() const { return errorNumber; }

private:
    std::filesystem::path path;
    int errorNumber;
};

}  // namespace Platform
