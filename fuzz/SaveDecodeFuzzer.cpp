// The save file as it comes from the disk: any bytes at all.
#include <cstddef>
#include <cstdint>

#include "support/SaveRoundTrip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LurkwoodFuzz::DecodeAndRoundTrip({data, size});
    return 0;
}
