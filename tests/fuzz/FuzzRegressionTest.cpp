// Every input that once broke a reader under the fuzzers, kept in
// tests/data/fuzz/<target>/, and the seeds (fuzz/corpus/<target>/ and the
// shipped files fuzz/seeds.txt names), run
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
#include <sstream>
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

const std::filesystem::path kSource = LURKWOOD_SOURCE_DIR;

void AddFiles(const std::filesystem::path& path, std::vector<std::filesystem::path>& out) {
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file()) out.push_back(entry.path());
    } else if (std::filesystem::is_regular_file(path)) {
        out.push_back(path);
    }
}

// The shipped files fuzz/seeds.txt names for the target, as scripts/fuzz
// reads them: "<target> <path>..." a line, a folder for the files in it.
std::vector<std::filesystem::path> ShippedSeedsOf(const Target& target) {
    std::vector<std::filesystem::path> out;
    std::ifstream list(kSource / "fuzz" / "seeds.txt");
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string name, path;
        if (!(words >> name) || name != target.name) continue;
        while (words >> path) {
            EXPECT_TRUE(std::filesystem::exists(kSource / path))
                << "fuzz/seeds.txt names " << path << ", which is not there";
            AddFiles(kSource / path, out);
        }
    }
    return out;
}

std::vector<std::filesystem::path> InputsOf(const Target& target) {
    std::vector<std::filesystem::path> out = ShippedSeedsOf(target);
    AddFiles(std::filesystem::path(LURKWOOD_TEST_DATA) / "fuzz" / target.name, out);
    AddFiles(kSource / "fuzz" / "corpus" / target.name, out);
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
