#include "platform/files/FileError.hpp"

#include <system_error>

namespace Platform {

namespace {
std::string Describe(std::string_view action, const std::filesystem::path& path, int errorNumber) {
    std::string text(action);
    text += ' ';
    text += path.string();
    text += ": ";
    text += std::generic_category().message(errorNumber);
    return text;
}
}  // namespace

FileError::FileError(std::string_view action, const std::filesystem::path& path, int errorNumber)
    : std::runtime_error(Describe(action, path, errorNumber)),
      path(path),
      errorNumber(errorNumber) {}

}  // namespace Platform
