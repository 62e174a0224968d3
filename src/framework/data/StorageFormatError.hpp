#pragma once
// Storage bytes that do not decode (damaged, truncated, not a storage file),
// or content that cannot be encoded (too deep, too large).
#include <cstddef>
#include <stdexcept>
#include <string>

namespace Vantoril::DataStorage {

class StorageFormatError : public std::runtime_error {
public:
    StorageFormatError(const std::string& message, std::size_t offset)
        : std::runtime_error(message), offset(offset) {}

    // Where in the bytes the problem was found.
    std::size_t Offset() const { return offset; }

private:
    std::size_t offset;
};

}  // namespace Vantoril::DataStorage
