// The storage file on disk: every way a launch or a save can find or leave
// the files, and that none of them loses the player's content.
#include "framework/data/DataStorage.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "StorageFixture.hpp"
#include "framework/data/ConversionError.hpp"
#include "framework/data/StorageFormatError.hpp"
#include "platform/files/FileError.hpp"

namespace {

using Platform::LogLevel;
using Vantoril::DataStorage::DataStorage;
using Vantoril::DataStorage::PersistentData;
using Vantoril::DataStorage::PersistentDataPtr;
using Vantoril::DataStorage::Value;
using Bytes = std::vector<std::uint8_t>;
using Names = std::vector<std::string>;

// Plays launches and saves against a real data directory. Constructing a DataStorage stands for a
// launch: it reads the main file, falls back on the backup, and sets unreadable files aside under
// a corrupt name. Tests put files in place first, construct the store, then compare its content,
// the directory listing, the raw bytes and the log lines. A second DataStorage on the same name
// shows what a relaunch would find, apart from the first one's memory.
class DataStorageTest : public Testing::StorageTest {
protected:
    std::string Recovered() const {
        return "Recover " + MainPath().string() + " from " + BackupPath().string();
    }
    std::string DeserializeFailed(const std::filesystem::path& file) const {
        return "Exception deserialize " + file.string() + ": ";
    }
    // The default of -100 is a count no test stores, so a missing key cannot pass for a real
    // value.
    static int Stars(const DataStorage& storage) { return storage.Get("star", -100); }
};

TEST_F(DataStorageTest, FirstLaunchIsEmptyAndWritesNothing) {
    DataStorage storage("data.dat");
    EXPECT_EQ(storage.Path(), MainPath());
    EXPECT_EQ(storage.Get("star", 0), 0);
    EXPECT_EQ(storage.Get("name", "none"), "none");
    EXPECT_FALSE(storage.ContainsKey("star"));
    // Indexing a missing key yields the null alternative, where Get yields the caller's default.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(storage["star"]));
    EXPECT_TRUE(std::filesystem::is_directory(DataDirectory())) << "created on first use";
    EXPECT_EQ(Files(), Names{});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataStorageTest, ChangesReachTheFileOnlyOnSaveAndEachSaveLeavesOnlyTheMainFile) {
    DataStorage storage("data.dat");
    storage.Set("star", 1);
    EXPECT_EQ(Files(), Names{}) << "a change alone writes nothing";
    storage.Save();
    EXPECT_EQ(Files(), Names{"data.dat"});
    storage.Set("star", 2);
    storage.Save();
    EXPECT_EQ(Files(), Names{"data.dat"});
    EXPECT_EQ(Stars(DataStorage("data.dat")), 2);
    // One success line for each of the two saves; the launch that reads the file back on the line
    // above logs nothing.
    EXPECT_EQ(log.Texts(LogLevel::Info),
              Names(2, "Saving " + MainPath().string() + " successfully"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// This is the state left when a save stops after moving the main file to the backup and before the
// new file is in place. The launch puts the backup back under the main name, byte for byte, and
// logs the recovery as an error although no content was lost.
TEST_F(DataStorageTest, ABackupWithoutMainFileIsRecovered) {
    PutFile(BackupPath(), FileWithStars(7));
    DataStorage storage("data.dat");
    EXPECT_EQ(Stars(storage), 7);
    EXPECT_TRUE(Logged(LogLevel::Error, Recovered()));
    EXPECT_EQ(Files(), Names{"data.dat"});
    EXPECT_EQ(Testing::ReadBytes(MainPath()), FileWithStars(7));
}

TEST_F(DataStorageTest, TheMainFileWinsOverABackupWhichTheNextSaveRemoves) {
    PutFile(MainPath(), FileWithStars(3));
    PutFile(BackupPath(), FileWithStars(1));
    DataStorage storage("data.dat");
    EXPECT_EQ(Stars(storage), 3);
    // Launching only reads here: the older backup stays on disk, unreported, until a save has
    // written the main file.
    EXPECT_EQ(Files(), (Names{"data.dat", "data.dat-bak"}));
    EXPECT_TRUE(log.Lines().empty());
    storage.Save();
    EXPECT_EQ(Files(), Names{"data.dat"});
}

// The temporary file may be half written, so even a readable one counts for nothing: the launch
// sees no star at all, not 9. The next save must still work with the leftover in its way and clear
// it.
TEST_F(DataStorageTest, ALeftoverTemporaryFileIsNeverRead) {
    PutFile(TemporaryPath(), FileWithStars(9));
    DataStorage storage("data.dat");
    EXPECT_FALSE(storage.ContainsKey("star"));
    storage.Set("star", 4);
    storage.Save();
    EXPECT_EQ(Files(), Names{"data.dat"});
    EXPECT_EQ(Stars(DataStorage("data.dat")), 4);
}

// Damage that a crash, a power cut or a failing disk can do to a file.
struct Damage {
    const char* name;
    std::function<Bytes(Bytes)> apply;
};

// Names the case in test listings (the default prints the struct's bytes).
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// Each entry takes a copy of a good file's bytes and returns the damaged form. Between them they
// change the length, the content, the final byte, or the whole file, so a reader that checks only
// one of these would let some case through.
const Damage kDamages[] = {
    {"ZeroLength", [](Bytes) { return Bytes{}; }},
    {"ZeroFilled", [](Bytes b) { return Bytes(b.size(), 0); }},
    {"HalfTruncated", [](Bytes b) { return Bytes(b.begin(), b.begin() + b.size() / 2); }},
    {"LastByteCut", [](Bytes b) { return Bytes(b.begin(), b.end() - 1); }},
    {"BitFlippedInTheContent",
     [](Bytes b) {
         // Changes one bit in the middle and keeps the length, so a length check alone cannot
         // notice it.
         b[b.size() / 2] ^= 0x10;
         return b;
     }},
    {"BitFlippedInTheChecksum",
     [](Bytes b) {
         b.back() ^= 0x01;
         return b;
     }},
    {"TrailingGarbage",
     [](Bytes b) {
         // Everything before the added byte is still a complete, valid file; the reader has to
         // reject bytes left over after the end.
         b.push_back(0);
         return b;
     }},
    {"SomeOtherFile", [](Bytes) { return Bytes{'{', '"', 's', '"', ':', '1', '}'}; }},
};

// Runs its tests once for each entry of kDamages, with the case name in the test name. Original is
// encoded afresh each time, so no case sees another's damage.
class DamagedMainFile : public DataStorageTest, public ::testing::WithParamInterface<Damage> {
protected:
    // A file worth keeping: more than one value, so a cut falls inside the content.
    static Bytes Original() {
        PersistentData content;
        content.Set("star", 42);
        content.Set("cur_skin", std::string("fox"));
        content.Set("LAST_LOGIN_TIME", std::int64_t{123456789012});
        return Vantoril::DataStorage::StorageCodec::Encode(content);
    }
    Bytes Damaged() const { return GetParam().apply(Original()); }
};

// With nothing to fall back on, the launch goes on with an empty store rather than failing. The
// damaged file is renamed, not deleted, so its bytes stay available for a rescue by hand.
TEST_P(DamagedMainFile, WithoutBackupStartsEmptyAndKeepsTheFileAside) {
    const Bytes damaged = Damaged();
    PutFile(MainPath(), damaged);
    DataStorage storage("data.dat");
    EXPECT_EQ(storage.Data().Count(), 0u);
    EXPECT_TRUE(ErrorStartsWith(DeserializeFailed(MainPath())));
    EXPECT_EQ(Files(), Names{"data.dat-corrupt"});
    EXPECT_EQ(Testing::ReadBytes(CorruptPath()), damaged);

    storage.Set("star", 1);
    storage.Save();
    // The first save creates the main file and the second replaces an existing one; the kept file
    // has to survive both paths.
    storage.Save();
    EXPECT_EQ(Files(), (Names{"data.dat", "data.dat-corrupt"}));
    EXPECT_EQ(Testing::ReadBytes(CorruptPath()), damaged) << "no save touches the kept file";
}

// The damaged main file must be moved aside before the backup takes over its name, or recovery
// would overwrite the only copy of the damaged bytes. Both the failed read and the recovery are
// logged.
TEST_P(DamagedMainFile, GivesWayToAReadableBackup) {
    const Bytes damaged = Damaged();
    PutFile(MainPath(), damaged);
    PutFile(BackupPath(), FileWithStars(5));
    DataStorage storage("data.dat");
    EXPECT_EQ(Stars(storage), 5);
    EXPECT_TRUE(ErrorStartsWith(DeserializeFailed(MainPath())));
    EXPECT_TRUE(Logged(LogLevel::Error, Recovered()));
    EXPECT_EQ(Files(), (Names{"data.dat", "data.dat-corrupt"}));
    EXPECT_EQ(Testing::ReadBytes(MainPath()), FileWithStars(5));
    EXPECT_EQ(Testing::ReadBytes(CorruptPath()), damaged);
}

INSTANTIATE_TEST_SUITE_P(Storage, DamagedMainFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks through the numbering: the first damaged file takes the plain corrupt name, the second
// gets -2, and the last launch adds -3 for the main file and -4 for the backup. An existing kept
// file is never replaced, even when the new one has the same bytes, as the first and fourth do
// here.
TEST_F(DataStorageTest, EveryDamagedFileIsKeptUnderItsOwnName) {
    const Bytes first(10, 1), second(20, 2), third(30, 3);
    PutFile(MainPath(), first);
    // The launch sets the damaged file aside and the save writes a good one, which the next
    // PutFile then overwrites with fresh damage.
    DataStorage("data.dat").Save();
    PutFile(MainPath(), second);
    DataStorage("data.dat").Save();
    // Both files damaged at once: both are kept.
    PutFile(MainPath(), third);
    PutFile(BackupPath(), first);
    DataStorage storage("data.dat");
    EXPECT_EQ(storage.Data().Count(), 0u);
    EXPECT_TRUE(ErrorStartsWith(DeserializeFailed(BackupPath())));
    // Neither the main nor the backup name is left: with both unreadable, the launch writes no new
    // file of its own.
    EXPECT_EQ(Files(), (Names{"data.dat-corrupt", "data.dat-corrupt-2", "data.dat-corrupt-3",
                              "data.dat-corrupt-4"}));
    EXPECT_EQ(Testing::ReadBytes(CorruptPath()), first);
    EXPECT_EQ(Testing::ReadBytes(CorruptPath("-2")), second);
    EXPECT_EQ(Testing::ReadBytes(CorruptPath("-3")), third);
    EXPECT_EQ(Testing::ReadBytes(CorruptPath("-4")), first);
    EXPECT_TRUE(Logged(LogLevel::Error, "Keep damaged " + MainPath().string() + " as " +
                                            CorruptPath("-3").string()));
}

// The recovery is logged even though the backup proves unreadable. The file ends up under the main
// file's corrupt name, and no backup remains to be tried again at the next launch.
TEST_F(DataStorageTest, ARecoveredBackupThatIsDamagedIsKeptAside) {
    PutFile(BackupPath(), Bytes(64, 0));
    DataStorage storage("data.dat");
    EXPECT_EQ(storage.Data().Count(), 0u);
    EXPECT_TRUE(Logged(LogLevel::Error, Recovered()));
    EXPECT_EQ(Files(), Names{"data.dat-corrupt"});
}

// A save moves the main file to the backup before the new one is in place, so a failure in between
// leaves only the backup. The relaunch recovers star 1 from it, while the first store still holds
// star 2 in memory and can save it once the obstacle is gone.
TEST_F(DataStorageTest, AFailedSaveIsRaisedAndTheNextLaunchFindsThePreviousContent) {
    DataStorage storage("data.dat");
    storage.Set("star", 1);
    storage.Save();
    storage.Set("star", 2);
    std::filesystem::create_directory(TemporaryPath());  // the temporary file cannot be made
    EXPECT_THROW(storage.Save(), Platform::FileError);
    EXPECT_TRUE(ErrorStartsWith("Saving " + MainPath().string() + " error "));
    EXPECT_EQ(Stars(storage), 2) << "memory is untouched by the failure";

    EXPECT_EQ(Stars(DataStorage("data.dat")), 1) << "a relaunch now finds the previous content";
    EXPECT_TRUE(Logged(LogLevel::Error, Recovered()));

    std::filesystem::remove(TemporaryPath());
    // Needs no new Set: the failed save left the change in memory, so saving again is enough.
    storage.Save();
    EXPECT_EQ(Stars(DataStorage("data.dat")), 2);
    EXPECT_EQ(Files(), Names{"data.dat"});
}

// Encoding has to succeed before any file is moved. Unlike a disk failure, this error therefore
// leaves the main file in place with the same bytes and no backup beside it.
TEST_F(DataStorageTest, ContentThatCannotBeEncodedLeavesTheFilesAlone) {
    DataStorage storage("data.dat");
    storage.Set("star", 1);
    storage.Save();
    const Bytes saved = Testing::ReadBytes(MainPath());

    // Deeper than any file may be, then a node that holds itself.
    auto top = std::make_shared<PersistentData>();
    PersistentData* node = top.get();
    // Runs kMaxDepth + 1 times, so the children below top already outnumber the permitted depth by
    // one.
    for (int i = 0; i <= Vantoril::DataStorage::StorageCodec::kMaxDepth; ++i) {
        auto child = std::make_shared<PersistentData>();
        node->Set("child", child);
        // The raw pointer stays valid after the local child goes out of scope because the parent
        // node now shares ownership.
        node = child.get();
    }
    storage.Set("deep", top);
    EXPECT_THROW(storage.Save(), Vantoril::DataStorage::StorageFormatError);
    // Taken out so that the second throw can come only from the cycle.
    storage.Remove("deep");
    auto loop = std::make_shared<PersistentData>();
    loop->Set("self", loop);
    storage.Set("loop", loop);
    EXPECT_THROW(storage.Save(), Vantoril::DataStorage::StorageFormatError);
    // A node that owns itself through a shared pointer would otherwise never be freed.
    loop->Clear();  // breaks the cycle

    EXPECT_EQ(Files(), Names{"data.dat"});
    EXPECT_EQ(Testing::ReadBytes(MainPath()), saved);
}

TEST_F(DataStorageTest, EveryValueKindComesBackWithItsType) {
    auto inner = std::make_shared<PersistentData>();
    inner->Set("deepest", std::string("leaf"));
    auto node = std::make_shared<PersistentData>();
    node->Set("inner", inner);
    node->Set("count", 3);
    node->Set("empty", std::make_shared<PersistentData>());

    PersistentData original;
    original.Set("int32 min", std::numeric_limits<std::int32_t>::min());
    original.Set("int32 max", std::numeric_limits<std::int32_t>::max());
    original.Set("int64", std::int64_t{-9'000'000'000'123});
    // The value would fit an int32, so a format that picked the smallest fitting kind would be
    // caught here.
    original.Set("int64 small", std::int64_t{5});  // stays an int64
    original.Set("float", 1.5f);
    original.Set("float -0", -0.0f);
    original.Set("float nan", std::numeric_limits<float>::quiet_NaN());
    original.Set("float inf", -std::numeric_limits<float>::infinity());
    original.Set("float tiny", std::numeric_limits<float>::denorm_min());
    original.Set("true", true);
    original.Set("false", false);
    original.Set("string", std::string("forest \xe2\x98\x85"));
    original.Set("string empty", std::string());
    // The explicit length of 3 is needed; built from the literal alone, the string would end at
    // the embedded zero.
    original.Set("string nul", std::string("a\0b", 3));
    original.Set("null", std::monostate{});
    original.Set("node", node);
    original.Set("quest", Vantoril::QuestSystem::QuestData{17, true});
    // 70,000 bytes is more than a 16-bit length can express (65,535).
    original.Set("", std::string(70'000, 'k'));  // empty key, long text
    {
        DataStorage storage("data.dat");
        for (const auto& [key, value] : original) storage.Set(key, value);
        storage.Save();
    }
    DataStorage loaded("data.dat");
    // Deep and exact: kinds, float bits, nested nodes.
    EXPECT_EQ(loaded.Data(), original);
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(loaded["int64 small"]));
    const auto loadedNode = loaded.Get<PersistentDataPtr>("node", nullptr);
    // Stops the test here on a null node, since the next line dereferences it.
    ASSERT_NE(loadedNode, nullptr);
    EXPECT_EQ(loadedNode->Get<PersistentDataPtr>("inner", nullptr)->Get("deepest", ""), "leaf");
}

// The stored kind follows the argument's type, not its value: 3 given as int and as std::int64_t
// lands in different alternatives. A short is widened to int32, an enum is stored as its number
// (Playing is 1), and both text forms become owned strings. Comparing index() checks the kind
// apart from the value.
TEST_F(DataStorageTest, SetKeepsTheKindOfWhatIsGiven) {
    enum class Phase { Loading, Playing };
    DataStorage storage("data.dat");
    storage.Set("int", 3);
    storage.Set("long", std::int64_t{3});
    storage.Set("short", std::int16_t{3});
    storage.Set("enum", Phase::Playing);
    storage.Set("text", "3");
    storage.Set("view", std::string_view("3"));
    EXPECT_EQ(storage["int"].index(), Value(std::int32_t{}).index());
    EXPECT_EQ(storage["long"].index(), Value(std::int64_t{}).index());
    EXPECT_EQ(storage["short"].index(), Value(std::int32_t{}).index());
    EXPECT_EQ(storage["enum"], Value(std::int32_t{1}));
    EXPECT_EQ(storage["text"], Value(std::string("3")));
    EXPECT_EQ(storage["view"], Value(std::string("3")));
    EXPECT_EQ(storage.Get("enum", Phase::Loading), Phase::Playing);
}

// The type of the default decides what Get converts to: the stored int 7 reads as 7.0f or as true,
// and the text "12" as 12. The default is returned only for a missing key, never to cover up a
// failed conversion.
TEST_F(DataStorageTest, ReadsConvertAndAnImpossibleConversionIsRaised) {
    {
        DataStorage storage("data.dat");
        storage.Set("count", 7);
        storage.Set("text", "abc");
        storage.Set("number text", "12");
        storage.Save();
    }
    DataStorage storage("data.dat");
    EXPECT_EQ(storage.Get("count", 0.0f), 7.0f);
    EXPECT_TRUE(storage.Get("count", false));
    EXPECT_EQ(storage.Get("number text", 0), 12);
    EXPECT_EQ(storage.Get("missing", 5), 5);
    EXPECT_THROW(storage.Get("text", 0), Vantoril::DataStorage::ConversionError)
        << "text that is no number must not read as the default";
}

// The player, or whoever helps them, has to find the value to fix it.
TEST_F(DataStorageTest, AnImpossibleConversionNamesTheFileAndTheKey) {
    DataStorage storage("data.dat");
    storage.Set("level", "x");
    const std::string where = storage.Path().string() + ": key \"level\": ";
    // Reads the same text once as a number and once as a bool, since both conversions must add the
    // file and key to their message.
    for (const auto& read : std::vector<std::function<void()>>{
             [&] { storage.Get("level", 0); },
             [&] { storage.Get("level", false); },
         }) {
        try {
            read();
            // Without this, a read that did not throw would let the test pass unnoticed.
            ADD_FAILURE() << "converted";
        } catch (const Vantoril::DataStorage::ConversionError& error) {
            // rfind with position 0 can match only at the start, so this is a prefix test; the
            // rest of the message is left open.
            EXPECT_EQ(std::string(error.what()).rfind(where + "Cannot convert string \"x\"", 0), 0u)
                << error.what();
        }
    }
}

}  // namespace
