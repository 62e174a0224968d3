// Parsed files kept beside their text: a read hands out the kept tree only
// while the file says the same byte for byte, knows a settled file by its
// stamp without reading it, fails as a plain read does, and lets the least
// recently read go past its size.
#include "platform/files/JsonFileCache.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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

TEST_F(JsonFileCacheTest, KnowsASettledFileByItsStampAndStillSeesEveryChange) {
    // Longer than any clock tick of a file system on which tests run, so
    // that each step below is stamped later than the one before.
    const auto tick = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
    struct Case {
        const char* name;
        void (*change)(const std::filesystem::path& file);
        bool reread;
        int value;
    };
    static const auto rewrite = [](const std::filesystem::path& file, const char* text) {
        std::ofstream(file, std::ios::trunc | std::ios::binary) << text;
    };
    const Case cases[] = {
        {"untouched", [](const std::filesystem::path&) {}, false, 1},
        {"written again alike", [](const auto& file) { rewrite(file, R"({"a": 1})"); }, true, 1},
        {"edited to the same size", [](const auto& file) { rewrite(file, R"({"a": 2})"); }, true,
         2},
        // The change time gives the edit away even with the old modification time put back.
        {"edited, modification time put back",
         [](const auto& file) {
             const auto written = std::filesystem::last_write_time(file);
             rewrite(file, R"({"a": 3})");
             std::filesystem::last_write_time(file, written);
         },
         true, 3},
        {"replaced by another file",
         [](const auto& file) {
             const auto other = file.string() + ".new";
             rewrite(other, R"({"a": 4})");
             std::filesystem::rename(other, file);
         },
         true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonFileCache cache(1 << 20, std::chrono::nanoseconds(0));
        const auto file = scratch.Path() / (std::string(c.name) + ".json");
        rewrite(file, R"({"a": 1})");
        tick();
        const auto first = cache.Read(file);
        tick();
        c.change(file);
        const auto second = cache.Read(file);
        EXPECT_EQ(cache.FilesOpened(), c.reread ? 2u : 1u);
        EXPECT_EQ((*second)["a"], c.value);
        EXPECT_EQ(second == first, c.value == 1);
    }

    JsonFileCache cache(1 << 20, std::chrono::nanoseconds(0));
    const auto file = Write("removed.json", R"({"a": 1})");
    tick();
    cache.Read(file);
    std::filesystem::remove(file);
    try {
        cache.Read(file);
        FAIL() << "read a removed file";
    } catch (const JsonFileError& e) {
        EXPECT_EQ(e.ErrorNumber(), ENOENT);
    }
}

TEST_F(JsonFileCacheTest, ReadsAFreshlyChangedFileEveryTime) {
    JsonFileCache cache(1 << 20);
    const auto file = Write("fresh.json", R"({"a": 1})");
    const auto first = cache.Read(file);
    EXPECT_EQ(cache.Read(file), first);
    EXPECT_EQ(cache.FilesOpened(), 2u);  // not settled yet: its stamp may hide an edit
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
