#pragma once
// The fuzz targets as plain functions: libFuzzer drives each from a program
// of its own (FuzzerMain.cpp), and the ordinary tests replay the inputs that
// once broke a reader through the very same checks.
//
// A target feeds its input to a reader through the entry point the game
// uses. The reader's own error type is the input being refused, as it should
// be; any other exception, or a result that breaks what the reader promises,
// is a finding.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace LurkwoodFuzz {

using Input = std::span<const std::uint8_t>;

// A reader that handed back something it promises never to.
class Finding : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

inline void Expect(bool holds, const char* what) {
    if (!holds) throw Finding(what);
}

void SaveDecode(Input input);
void SaveNodes(Input input);
void Templates(Input input);
void InputScript(Input input);
void Settings(Input input);
void Records(Input input);

struct Target {
    std::string_view name;  // of the corpus, the dictionary and the program
    void (*run)(Input);
};

inline constexpr Target kTargets[] = {
    {"save_decode", SaveDecode},   {"save_nodes", SaveNodes}, {"templates", Templates},
    {"input_script", InputScript}, {"settings", Settings},    {"records", Records},
};

}  // namespace LurkwoodFuzz
