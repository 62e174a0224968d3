/*
 * Runs bytes through the save codec as decode, encode, decode, encode, and aborts the process when
 * the stages disagree. Input refused with a StorageFormatError ends the check quietly, while the
 * same error on the codec's own output is fatal. The input is not compared with the encoded bytes,
 * only the two encodings with each other.
 */
#include "support/SaveRoundTrip.hpp"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/data/StorageCodec.hpp"
#include "framework/data/StorageFormatError.hpp"

namespace LurkwoodFuzz {

using Vantoril::DataStorage::PersistentDataPtr;
using Vantoril::DataStorage::StorageCodec;
using Vantoril::DataStorage::StorageFormatError;

namespace {

[[noreturn]] void Mismatch(const char* what) {
    std::fprintf(stderr, "save round trip: %s\n", what);
    std::abort();
}

}  // namespace

void DecodeAndRoundTrip(std::span<const std::uint8_t> bytes) {
    PersistentDataPtr first;
    try {
        first = StorageCodec::Decode(bytes);
    } catch (const StorageFormatError&) {
        return;
    }
    // Must come before `*first` is used; an empty result without an exception counts as a failure,
    // not a refusal.
    if (!first) Mismatch("a sound save decoded to nothing");
    // What decoded within the limits must encode within them too.
    const std::vector<std::uint8_t> encoded = StorageCodec::Encode(*first);
    PersistentDataPtr second;
    try {
        second = StorageCodec::Decode(encoded);
    } catch (const StorageFormatError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Mismatch("an encoded save does not decode");
    }
    if (!(*first == *second)) Mismatch("decode, encode, decode changed the content");
    if (StorageCodec::Encode(*second) != encoded) Mismatch("encoding the same content twice differs");
}

}  // namespace LurkwoodFuzz
