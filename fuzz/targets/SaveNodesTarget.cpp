// The node parser behind a sound header and checksum: random bytes almost
// never get past the checksum, so the input is the payload and the frame is
// made for it.
#include "framework/data/StorageCodec.hpp"
#include "targets/FuzzTargets.hpp"
#include "targets/SaveRoundTrip.hpp"

namespace LurkwoodFuzz {

void SaveNodes(Input input) {
    using Vantoril::DataStorage::StorageCodec;
    if (input.size() > StorageCodec::kMaxFileSize) return;
    DecodeAndRoundTrip(StorageCodec::Frame(input));
}

}  // namespace LurkwoodFuzz
