#pragma once
// What every decoded save must survive: encoding it again and decoding that
// gives the same content, and encoding is stable from then on.
#include "targets/FuzzTargets.hpp"

namespace LurkwoodFuzz {

// Decodes the bytes; when they are a sound save, checks the round trip.
void DecodeAndRoundTrip(Input bytes);

}  // namespace LurkwoodFuzz
