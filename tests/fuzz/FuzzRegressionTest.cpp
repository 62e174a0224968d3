// Every input that once broke a reader under the fuzzers, kept in
// tests/data/fuzz/<target>/, and the seeds in fuzz/corpus/<target>/, run
// through the same checks as the fuzz targets: refused with the reader's own
// error or read into something sound, and a save that decodes survives the
// round trip. This build needs no clang.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "targets/FuzzTargets.hpp"

namespace LurkwoodFuzz {

// Test names and failure messages show the target by its name.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

}  // namespace LurkwoodFuzz

namespace FuzzRegressionTests {
namespace {

using LurkwoodFuzz::Target;

std::vector<std::filesystem::path> InputsOf(const Target& target) {
    std::vector<std::filesystem::path> out;
    for (const auto& folder : {std::filesystem::path(LURKWOOD_TEST_DATA) / "fuzz",
                               std::filesystem::path(LURKWOOD_FUZZ_CORPUS)}) {
        const auto dir = folder / target.name;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file()) out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzRegressionTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzRegressionTest, EveryKeptInputIsRefusedOrReadSoundly) {
    const auto inputs = InputsOf(GetParam());
    ASSERT_FALSE(inputs.empty()) << "no seeds for " << GetParam().name;
    for (const auto& file : inputs) {
        SCOPED_TRACE(file.string());
        const auto bytes = Bytes(file);
        try {
            GetParam().run(bytes);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest, ::testing::ValuesIn(LurkwoodFuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace FuzzRegressionTests
