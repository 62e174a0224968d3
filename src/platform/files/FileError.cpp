/*
 * Builds the message once for both constructors: the errno form turns its number into text and
 * delegates to the form that takes a reason.
 */
#include "platform/files/FileError.hpp"

#include <system_error>

namespace Platform {

namespace {
std::string Describe(std::string_view action, const std::filesystem::path& path,
                     std::string_view reason) {
    std::string text(action);
    text += ' ';
    text += path.string();
    text += ": ";
    text += reason;
    return text;
}
}  // namespace

FileError::FileError(std::string_view action, const std::filesystem::path& path, int errorNumber)
    : FileError(action, path, std::generic_category().message(errorNumber)) {
    // Must follow the delegation, which sets the number to 0; callers compare it with errno values
    // such as EEXIST.
    this->errorNumber = errorNumber;
}

FileError::FileError(std::string_view action, const std::filesystem::path& path,
                     std::string_view reason)
    : std::runtime_error(Describe(action, path, reason)),
      path(path),
      reason(reason),
      errorNumber(0) {}

}  // namespace Platform
