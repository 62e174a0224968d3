// The node parser behind a sound header and checksum: random bytes almost
// never get past the checksum, so the input is the payload and the frame is
// made for it.
#include <cstddef>
#include <cstdint>

#include "framework/data/StorageCodec.hpp"
#include "support/SaveRoundTrip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > Vantoril::DataStorage::StorageCodec::kMaxFileSize) return -1;
    const auto framed = Vantoril::DataStorage::StorageCodec::Frame({data, size});
    LurkwoodFuzz::DecodeAndRoundTrip(framed);
    return 0;
}
