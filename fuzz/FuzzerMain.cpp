// One libFuzzer program per target: LURKWOOD_FUZZ_TARGET names its function.
// A Finding or any stray exception ends in std::terminate, which libFuzzer
// reports as a crash with the input that caused it.
#include <cstddef>
#include <cstdint>

#include "targets/FuzzTargets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LurkwoodFuzz::LURKWOOD_FUZZ_TARGET({data, size});
    return 0;
}
