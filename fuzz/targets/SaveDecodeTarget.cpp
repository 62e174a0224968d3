// The save file as it comes from the disk: any bytes at all.
#include "targets/FuzzTargets.hpp"
#include "targets/SaveRoundTrip.hpp"

namespace LurkwoodFuzz {

void SaveDecode(Input input) {
    DecodeAndRoundTrip(input);
}

}  // namespace LurkwoodFuzz
