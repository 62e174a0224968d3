// Parsed files kept beside their text: a read hands out the kept tree only
// while the file says the same byte for byte, fails as a plain read does, and
// lets the least recently read go past its size.
#include "platform/files/JsonFileCache.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/ScratchDirectory.hpp"

namespace {

using Platform::JsonFileCache;
using Platform::JsonFileError;
using Platform::JsonReadOptions;

class JsonFileCacheTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const auto file = scratch.Path() / name;
        std::ofstream(file, std::ios::trunc | std::ios::binary) << text;
        return file;
    }

    Testing::ScratchDirectory scratch;
};

TEST_F(JsonFileCacheTest, KeepsTheTreeWhileTheTextIsTheSame) {
    struct Case {
        const char* name;
        const char* rewrite;  // the file's text at the second read
        bool kept;
        int value;
    };
    const Case cases[] = {
        {"untouched", nullptr, true, 1},
        {"written again alike", R"({"a": 1})", true, 1},
        // Same size and most likely the same modification time: only the text tells.
        {"edited to the same size", R"({"a": 2})", false, 2},
        {"edited longer", R"({"a": 12})", false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonFileCache cache(1 << 20);
        const auto file = Write(std::string(c.name) + ".json", R"({"a": 1})");
        const auto first = cache.Read(file);
        if (c.rewrite) Write(std::string(c.name) + ".json", c.rewrite);
        const auto second = cache.Read(file);
        EXPECT_EQ(second == first, c.kept);
        EXPECT_EQ((*second)["a"], c.value);
        EXPECT_EQ((*first)["a"], 1);  // a tree handed out never changes
    }
}

TEST_F(JsonFileCacheTest, FailsAsAPlainReadDoes) {
    JsonFileCache cache(1 << 20);
    const auto file = Write("f.json", R"({"a": 1} // a note)");
    JsonReadOptions withComments;
    withComments.comments = true;
    EXPECT_EQ((*cache.Read(file, withComments))["a"], 1);
    // Kept for the reader that allows comments; another is refused as ever.
    EXPECT_THROW(cache.Read(file), JsonFileError);

    Write("f.json", R"({"a": )");
    std::string plain;
    try {
        Platform::JsonFile::Read(file, withComments);
    } catch (const JsonFileError& e) {
        plain = e.what();
    }
    try {
        cache.Read(file, withComments);
        FAIL() << "read a broken file";
    } catch (const JsonFileError& e) {
        EXPECT_EQ(e.what(), plain);
    }
    std::filesystem::remove(file);
    try {
        cache.Read(file, withComments);
        FAIL() << "read a missing file";
    } catch (const JsonFileError& e) {
        EXPECT_EQ(e.ErrorNumber(), ENOENT);
    }
}

TEST_F(JsonFileCacheTest, LetsTheLeastRecentlyReadGoPastItsSize) {
    const std::string text = R"({"padding": ")" + std::string(90, 'x') + R"("})";
    JsonFileCache cache(2 * text.size() + 10);
    const auto a = Write("a.json", text), b = Write("b.json", text), c = Write("c.json", text);
    const auto keptA = cache.Read(a);
    const auto keptB = cache.Read(b);
    EXPECT_EQ(cache.Read(a), keptA);  // a is now the more recent of the two
    const auto keptC = cache.Read(c);
    EXPECT_LE(cache.KeptBytes(), 2 * text.size() + 10);
    EXPECT_EQ(cache.Read(a), keptA);
    EXPECT_NE(cache.Read(b), keptB);  // b went, and was parsed again
    EXPECT_EQ(*cache.Read(b), *keptB);
}

}  // namespace
