#pragma once
// The bytes of a storage file.
//
//   offset  size  field
//   0       8     magic "LWDSAVE" 0x1A
//   8       4     format version
//   12      4     payload length n
//   16      n     payload: the root node
//   16+n    4     CRC-32 of bytes 0 .. 16+n
//
// All integers little-endian. A node is a u32 entry count and the entries;
// an entry is a u32 key length, the key bytes, a u8 type tag and the value:
// int32, int64, float (IEEE bits) and bool (one byte, 0 or 1) in fixed size,
// a string as a u32 length and bytes, a node as above, a quest record as an
// int32 count and a bool, a null as nothing.
//
// Decoding trusts nothing: the checksum is verified before any parsing,
// every length is checked against the bytes that are left before anything is
// allocated, so is what the content will take in memory, nesting is limited,
// and duplicate keys or unknown tags are errors.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/data/PersistentData.hpp"

namespace Vantoril::DataStorage {

class StorageCodec {
public:
    static constexpr std::uint32_t kFormatVersion = 1;
    static constexpr std::size_t kHeaderSize = 16;
    static constexpr std::size_t kTrailerSize = 4;
    // Nodes below the root; deeper content is refused both ways.
    static constexpr int kMaxDepth = 64;
    // Far above any real save, low enough that a file is always safe to read whole.
    static constexpr std::size_t kMaxFileSize = 64u << 20;
    // What decoded content may take in memory (estimated from below), both
    // ways: a small file of many tiny entries can cost far more than its size.
    static constexpr std::size_t kMaxDecodedBytes = 256u << 20;

    // Throws StorageFormatError when the content is nested too deeply (or
    // holds itself), or would exceed kMaxFileSize or kMaxDecodedBytes.
    static std::vector<std::uint8_t> Encode(const PersistentData& root);
    // Throws StorageFormatError for anything but a sound storage file.
    static PersistentDataPtr Decode(std::span<const std::uint8_t> bytes);

    // A payload wrapped in the header and checksum, as Encode does.
    static std::vector<std::uint8_t> Frame(std::span<const std::uint8_t> payload);

    enum class Tag : std::uint8_t {
        Null = 0,
        Int32 = 1,
        Int64 = 2,
        Float = 3,
        Bool = 4,
        String = 5,
        Node = 6,
        Quest = 7,
    };
};

}  // namespace Vantoril::DataStorage
