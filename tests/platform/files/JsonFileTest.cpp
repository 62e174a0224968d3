// JSON files from outside the program: every way a file can be wrong is one
// JsonFileError naming it, and a file with secrets never has them quoted.
#include "platform/files/JsonFile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/files/ScratchDirectory.hpp"

namespace {

using Platform::JsonFile;
using Platform::JsonFileError;
using Platform::JsonReadOptions;

class JsonFileTest : public ::testing::Test {
protected:
    // Each call overwrites the same file.json, so a text must be read before the next one is
    // written. Binary mode keeps the bytes as given, the ill-formed ones too.
    std::filesystem::path Write(const std::string& text) const {
        const auto file = scratch.Path() / "file.json";
        std::ofstream(file, std::ios::trunc | std::ios::binary) << text;
        return file;
    }
    // The error's message, or "(parsed)".
    static std::string Failure(const std::filesystem::path& file, JsonReadOptions options = {}) {
        // Only JsonFileError is caught: an exception of another type that got out of Read would
        // fail the test instead of passing for a reason. On the way it also checks that the full
        // message is the path, a colon and the reason.
        try {
            JsonFile::Read(file, options);
        } catch (const JsonFileError& error) {
            EXPECT_EQ(error.what(), file.string() + ": " + error.Reason());
            return error.Reason();
        }
        return "(parsed)";
    }

    Testing::ScratchDirectory scratch;
};

TEST_F(JsonFileTest, EveryParseFailureIsOneErrorNamingTheFile) {
    // One level more than is allowed. The case below closes every bracket again, so the text is
    // well-formed and only its depth can be refused.
    const std::string deep(JsonReadOptions::kMaxNesting + 1, '[');
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // Columns count from 1 and point at the byte that broke the parse: in {"t": nope} the n is
    // column 7 and could still begin null, so the o in column 8 is the error.
    const Case cases[] = {
        // nlohmann raises out_of_range for this one, not parse_error.
        {"a number beyond a double", R"({"t": 1e999})",
         "malformed JSON: number overflow parsing '1e999'"},
        {"a syntax error", "{\"t\": nope}",
         "malformed JSON at line 1, column 8: syntax error while parsing value - invalid literal; "
         "last read: '\"t\": no'"},
        {"nothing at all", "",
         "malformed JSON at line 1, column 1: syntax error while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal"},
        {"not UTF-8", "{\"k\": \"\xff\"}",
         "malformed JSON at line 1, column 8: syntax error while parsing value - invalid string: "
         "ill-formed UTF-8 byte; last read: '\"\xff'"},
        {"nested deeper than the stack allows", deep + std::string(deep.size(), ']'),
         "malformed JSON: nested deeper than 512 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Failure(Write(c.text)), c.reason);
    }
    // Exactly the allowed number of arrays around a 1 must still parse, which pins the limit from
    // the other side.
    const std::string deepest(JsonReadOptions::kMaxNesting, '[');
    EXPECT_NO_THROW(JsonFile::Read(Write(deepest + "1" + std::string(deepest.size(), ']'))));
}

TEST_F(JsonFileTest, ASecretFileSaysWhereButNeverWhat) {
    JsonReadOptions secret;
    secret.secret = true;
    // The S is the ninth character. The position is kept, but the parser's text is left out, since
    // it would quote what it last read.
    EXPECT_EQ(Failure(Write("{\"key\": SECRET}"), secret), "malformed JSON at line 1, column 9");
    // The overflow message would quote the number, so a fixed phrase stands in for it.
    EXPECT_EQ(Failure(Write("{\"key\": \"SECRET\",\n \"n\": 1e999}"), secret),
              "malformed JSON: a number too large");
}

TEST_F(JsonFileTest, OnlyARegularFileOfBoundedSizeIsRead) {
    JsonReadOptions small;
    small.maxBytes = 8;
    // This text is 12 bytes against a limit of 8; the next one is 6 and is read.
    EXPECT_EQ(Failure(Write("[1, 2, 3, 4]"), small), "larger than 8 bytes");
    EXPECT_EQ(JsonFile::Read(Write("[1, 2]"), small), nlohmann::json::parse("[1, 2]"));

    const auto fifo = scratch.Path() / "fifo.json";
    // A plain blocking open of a FIFO without a writer waits for one, so the reader must refuse it
    // by its type and not hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Failure(fifo), "cannot read the file: not a regular file (a FIFO)");
    try {
        JsonFile::Read(scratch.Path() / "missing.json");
        FAIL();
    } catch (const JsonFileError& error) {
        // The errno value is kept beside the message, so a caller can tell a missing file without
        // comparing text.
        EXPECT_EQ(error.ErrorNumber(), ENOENT);
        EXPECT_EQ(error.Reason(), "cannot read the file: No such file or directory");
    }
}

}  // namespace
