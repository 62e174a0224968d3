/*
 * Decodes arbitrary bytes, encodes the result and decodes it again, turning a failed second decode
 * or a difference between the two results into a finding.
 */
#include "targets/SaveRoundTrip.hpp"

#include <string>
#include <vector>

#include "framework/data/StorageCodec.hpp"
#include "framework/data/StorageFormatError.hpp"

namespace LurkwoodFuzz {

using Vantoril::DataStorage::PersistentDataPtr;
using Vantoril::DataStorage::StorageCodec;
using Vantoril::DataStorage::StorageFormatError;

void DecodeAndRoundTrip(Input bytes) {
    PersistentDataPtr first;
    try {
        first = StorageCodec::Decode(bytes);
    } catch (const StorageFormatError&) {
        // Refusing the raw input is an ordinary outcome; other exceptions pass to the caller.
        return;
    }
    Expect(first != nullptr, "a sound save decoded to nothing");
    // What decoded within the limits must encode within them too.
    const std::vector<std::uint8_t> encoded = StorageCodec::Encode(*first);
    PersistentDataPtr second;
    try {
        second = StorageCodec::Decode(encoded);
    } catch (const StorageFormatError& error) {
        throw Finding(std::string("an encoded save does not decode: ") + error.what());
    }
    Expect(*first == *second, "decode, encode, decode changed the content");
    // Compared with the first encoding and not with the input, since only the encoder's own output
    // has to be stable.
    Expect(StorageCodec::Encode(*second) == encoded, "encoding the same content twice differs");
}

}  // namespace LurkwoodFuzz
