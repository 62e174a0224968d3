// Storage bytes from a hostile or broken source: every malformed input is a
// StorageFormatError, never a crash, a hang or a huge allocation.
#include "framework/data/StorageCodec.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/data/Crc32.hpp"
#include "framework/data/StorageFormatError.hpp"

namespace {

using Vantoril::DataStorage::Crc32;
using Vantoril::DataStorage::PersistentData;
using Vantoril::DataStorage::PersistentDataPtr;
using Vantoril::DataStorage::StorageCodec;
using Vantoril::DataStorage::StorageFormatError;
using Bytes = std::vector<std::uint8_t>;
using Tag = StorageCodec::Tag;

// Builds payloads by hand, for content no encoder would write.
struct Payload {
    Bytes bytes;
    Payload& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // Lowest byte first, whatever the machine's own order: 1 becomes 01 00 00 00.
    Payload& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // A byte count followed by the raw characters with no terminator: "k" becomes 01 00 00 00 6B.
    // Cases that need a false length write it with U32 instead.
    Payload& Text(const std::string& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Writes the key and the tag but no value. Null needs nothing more; for other tags the caller
    // appends the value, and for a node its entry count.
    Payload& Entry(const std::string& key, Tag tag) {
        return Text(key).U8(static_cast<std::uint8_t>(tag));
    }
};

// A root holding `depth` nodes inside each other.
Payload Nested(int depth) {
    Payload p;
    p.U32(1);
    // Each node announces one entry, except the innermost, which announces none. Nested(2) is
    // count 1, node "n" with count 1, node "n" with count 0. The depth must be at least 1, or the
    // root would promise an entry that is not there.
    for (int i = 0; i < depth; ++i) p.Entry("n", Tag::Node).U32(i + 1 < depth ? 1 : 0);
    return p;
}

// Turns the outcome into text, so a file that decodes by mistake shows up as "(decoded)" against
// the expected message. An exception of another type passes through and fails the test.
std::string DecodeFailure(const Bytes& file) {
    try {
        StorageCodec::Decode(file);
    } catch (const StorageFormatError& error) {
        return error.what();
    }
    return "(decoded)";
}

TEST(Crc32, MatchesTheStandardCheckValue) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32::Of({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}),
              0xCBF43926u);
    EXPECT_EQ(Crc32::Of({}), 0u);
    // Long enough for the eight-byte steps and a tail.
    const std::string longer = "The quick brown fox jumps over the lazy dog";
    // The 43 characters make five steps of eight bytes and a tail of three.
    EXPECT_EQ(Crc32::Of({reinterpret_cast<const std::uint8_t*>(longer.data()), longer.size()}),
              0x414FA339u);
}

TEST(StorageCodec, SameContentGivesTheSameBytes) {
    PersistentData a, b;
    a.Set("x", 1);
    a.Set("y", std::string("z"));
    b.Set("y", std::string("z"));
    b.Set("x", 1);
    // The same two entries were set in opposite orders, so the bytes must not depend on the order
    // of insertion.
    EXPECT_EQ(StorageCodec::Encode(a), StorageCodec::Encode(b));
}

TEST(StorageCodec, MalformedContentWithAValidChecksumIsRefused) {
    struct Case {
        const char* name;
        Payload payload;
        const char* message;
    };
    // The messages pin down where reading stops. In "value cut short" four of the eight bytes of
    // an Int64 are present: the first half is read, and the second needs 4 with 0 left. In the key
    // length case the one byte left is the U8(0).
    const std::vector<Case> cases = {
        {"entry count beyond the bytes", Payload().U32(0xFFFFFFFFu),
         "Entry count 4294967295 does not fit the 0 bytes left"},
        {"key length beyond the bytes", Payload().U32(1).U32(0x7FFFFFFFu).U8(0),
         "Truncated: 2147483647 bytes needed, 1 left"},
        {"string length beyond the bytes",
         Payload().U32(1).Entry("s", Tag::String).U32(0xFFFFFFF0u),
         "Truncated: 4294967280 bytes needed, 0 left"},
        {"unknown tag", Payload().U32(1).Entry("k", Tag{9}), "Unknown type tag 9"},
        {"bool byte other than 0 or 1", Payload().U32(1).Entry("b", Tag::Bool).U8(2),
         "Bool byte 2"},
        {"duplicate key", Payload().U32(2).Entry("k", Tag::Null).Entry("k", Tag::Null),
         "Duplicate key \"k\""},
        {"value cut short", Payload().U32(1).Entry("i", Tag::Int64).U32(1),
         "Truncated: 4 bytes needed, 0 left"},
        {"stray bytes after the root", Payload().U32(0).U8(0), "1 stray bytes after the content"},
        {"no root at all", Payload(), "Truncated: 4 bytes needed, 0 left"},
        {"nodes nested too deeply", Nested(StorageCodec::kMaxDepth + 1),
         "Nodes nested deeper than 64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Frame adds a valid header and checksum, so the refusal has to come from reading the
        // content. Comparing the full message makes sure that each case fails for its own reason
        // and not at an earlier check.
        EXPECT_EQ(DecodeFailure(StorageCodec::Frame(c.payload.bytes)), c.message);
    }
    // The pair marks the exact limit: 64 nested nodes are read, while 65 are refused in the list
    // above.
    EXPECT_NO_THROW(
        StorageCodec::Decode(StorageCodec::Frame(Nested(StorageCodec::kMaxDepth).bytes)))
        << "the deepest allowed tree reads";
}

// A byte of file can cost a hundred in memory: millions of tiny entries fit
// the file cap and would take gigabytes once decoded.
TEST(StorageCodec, ContentThatWouldTakeTooMuchMemoryIsRefusedBeforeItIsBuilt) {
    // The limit divided by 96, plus one, is 2796203 entries. At 96 bytes each they come to
    // 268435488, just over the 268435456 allowed.
    const std::uint32_t count = StorageCodec::kMaxDecodedBytes / 96 + 1;
    Payload p;
    // Four bytes for the root's count, then eight for each entry: four of key length, three of key
    // and one of tag. That is about 22 MB of payload.
    p.bytes.reserve(4 + std::size_t{count} * 8);
    p.U32(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        p.U32(3);
        // The key is the low three bytes of i. The count is below 2^24, so no two keys are equal
        // and the duplicate check cannot be what refuses the file.
        for (int b = 0; b < 3; ++b) p.U8(static_cast<std::uint8_t>(i >> (8 * b)));
        p.U8(static_cast<std::uint8_t>(Tag::Null));
    }
    const Bytes file = StorageCodec::Frame(p.bytes);
    ASSERT_LT(file.size(), StorageCodec::kMaxFileSize) << "the file itself is allowed";
    EXPECT_EQ(DecodeFailure(file), "Content would take more than 268435456 bytes of memory");
}

TEST(StorageCodec, TheFrameIsChecked) {
    PersistentData content;
    content.Set("star", 3);
    const Bytes good = StorageCodec::Encode(content);
    ASSERT_EQ(StorageCodec::Decode(good)->Get("star", 0), 3);

    Bytes future = good;
    future[8] = 2;  // format version 2, checksum recomputed
    // Takes off the old checksum, which is then computed again over header and content and
    // appended lowest byte first. The version is then the one thing wrong with the file.
    future.resize(future.size() - 4);
    const std::uint32_t crc = Crc32::Of(future);
    for (int i = 0; i < 4; ++i) future.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    EXPECT_EQ(DecodeFailure(future), "Unsupported format version 2");

    // These bytes still begin with the right magic, so it is the length that gets them refused.
    Bytes shortened(good.begin(), good.begin() + 19);
    EXPECT_EQ(DecodeFailure(shortened), "File of 19 bytes is too short");
    Bytes renamed = good;
    // The checksum covers the magic and is not repaired here, so it is wrong too. The expected
    // message shows that the magic is looked at first.
    renamed[0] = 'X';
    EXPECT_EQ(DecodeFailure(renamed), "Not a storage file (wrong magic)");
}

// Random damage, with and without a repaired checksum: every outcome is a
// clean decode or a StorageFormatError (the sanitizer presets catch the rest).
TEST(StorageCodec, RandomDamageNeverEscapesAsAnythingButAFormatError) {
    // Several kinds of value, a nested node and an empty one, so that damage can land in the
    // reading of each.
    PersistentData content;
    content.Set("star", 12);
    content.Set("skin", std::string("owl"));
    content.Set("time", std::int64_t{1234567});
    content.Set("progress", 0.5f);
    content.Set("quest", Vantoril::QuestSystem::QuestData{3, false});
    auto node = content.GetOrCreate<PersistentDataPtr>("node");
    node->Set("inner", std::make_shared<PersistentData>());
    node->Set("flag", true);
    const Bytes good = StorageCodec::Encode(content);
    // Cuts off the header and the four checksum bytes, leaving the bare content for Frame to wrap
    // again after the damage.
    const Bytes payload(good.begin() + StorageCodec::kHeaderSize, good.end() - 4);

    // A fixed seed gives the same edits on every run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    int refused = 0;
    for (int round = 0; round < 5000; ++round) {
        Bytes damaged = payload;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % damaged.size();
            switch (random() % 3) {
                case 0:
                    damaged[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                    break;
                case 1:
                    damaged[at] = static_cast<std::uint8_t>(random());
                    break;
                default:
                    damaged.resize(at);
                    break;
            }
            // A cut at position 0 leaves nothing, and the next edit would then take a remainder by
            // zero.
            if (damaged.empty()) break;
        }
        const bool repairChecksum = round % 2 == 0;
        Bytes file = StorageCodec::Frame(damaged);
        // Inverting a byte of the checksum always changes it, so each odd round must be refused
        // whatever the edits did.
        if (!repairChecksum) file.back() ^= 0xFF;
        try {
            StorageCodec::Decode(file);
            EXPECT_TRUE(repairChecksum) << "a wrong checksum was accepted in round " << round;
        } catch (const StorageFormatError&) {
            ++refused;
        }
    }
    // The odd rounds alone give 2500 refusals. One more proves that damaged content with a correct
    // checksum was refused as well.
    EXPECT_GT(refused, 2500);
}

}  // namespace
