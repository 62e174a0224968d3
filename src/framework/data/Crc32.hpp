#pragma once
// CRC-32 (the zlib/PNG polynomial), for telling a damaged storage file from a sound one.
#include <cstdint>
#include <span>

namespace Vantoril::DataStorage {

class Crc32 {
public:
    static std::uint32_t Of(std::span<const std::uint8_t> bytes);
};

}  // namespace Vantoril::DataStorage
