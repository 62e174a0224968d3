#pragma once
// What every decoded save must survive: encoding it again and decoding that
// gives the same content, and encoding is stable from then on.
#include <cstdint>
#include <span>

namespace LurkwoodFuzz {

// Decodes the bytes; when they are a sound save, checks the round trip and
// aborts on a mismatch. Any error but the storage format's escapes.
void DecodeAndRoundTrip(std::span<const std::uint8_t> bytes);

}  // namespace LurkwoodFuzz
