// The real program against damaged and hostile input, as a player, a
// script or another user of the machine could hand it: damaged saves, files
// that are FIFOs or links, level files an author got wrong, options that are
// no values. For each: the exit code, a message that names the file and what
// is wrong, the game going on where a damaged file only costs that file,
// and every stored byte still on the disk afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "ProgramRun.hpp"
#include "framework/data/Crc32.hpp"
#include "framework/data/PersistentData.hpp"
#include "framework/data/StorageCodec.hpp"
#include "platform/files/ScratchDirectory.hpp"

namespace ProgramTests {
namespace {

using Vantoril::DataStorage::PersistentData;
using Vantoril::DataStorage::PersistentDataPtr;
using Vantoril::DataStorage::StorageCodec;
using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
// Level 1-01 won: its stored solution.
const std::string kWinningScript = [] {
    // Read once as the test program starts. A file that cannot be opened gives an empty string
    // here, not an error, and shows only in the runs that use the script.
    std::ifstream in(std::filesystem::path(LURKWOOD_ASSET_DIR) / "solutions" / "1-01.json");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}();

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a program is started on it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Goes through the storage codec itself, so the bytes are a well-formed save until a case damages
// them.
Bytes Encoded(const std::map<std::string, std::int32_t>& ints,
              const std::map<std::string, std::string>& texts = {}) {
    PersistentData data;
    for (const auto& [key, value] : ints) data.Set(key, value);
    for (const auto& [key, value] : texts) data.Set(key, value);
    return StorageCodec::Encode(data);
}

// A save of a player who has played a while.
Bytes PlayedSave() {
    return Encoded({{"star", 5}, {"star_0", 2}, {"chapter_unlock_0", 1}, {"level", 0}},
                   {{"cur_skin", "normal"}});
}

// The checksum made right again after a change, so that only the change counts.
Bytes WithChecksum(Bytes file) {
    // The last four bytes are the checksum of all bytes before them, lowest byte first: 0x11223344
    // is stored as 44 33 22 11. The file must hold at least four bytes, or the subtraction wraps
    // around.
    file.resize(file.size() - 4);
    const std::uint32_t crc = Vantoril::DataStorage::Crc32::Of(file);
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return file;
}

// Millions of tiny entries: a legal file size, gigabytes once decoded.
Bytes HugeOnceDecoded() {
    // One entry more than the limit divided by 96. With the limit of 268435456 bytes that the
    // case's message names, that is 2796203 entries, about 22 MB of payload.
    const std::uint32_t count = StorageCodec::kMaxDecodedBytes / 96 + 1;
    Bytes payload;
    payload.reserve(4 + std::size_t{count} * 8);
    const auto u32 = [&payload](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) payload.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    u32(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each entry takes 8 bytes: a key length of 3, the three key bytes and a tag without a
        // value. The key is the low 24 bits of the index, so keys stay distinct as long as the
        // count is below 16777216.
        u32(3);
        for (int b = 0; b < 3; ++b) payload.push_back(static_cast<std::uint8_t>(i >> (8 * b)));
        payload.push_back(static_cast<std::uint8_t>(StorageCodec::Tag::Null));
    }
    return StorageCodec::Frame(payload);
}

// One run's folder: its data directory, input script, report and, when a
// case edits them, its own copy of the game's assets.
struct Scene {
    // Members are initialised in this order, and the paths below are built from root, so scratch
    // and root have to stay first.
    Testing::ScratchDirectory scratch;
    std::filesystem::path root = scratch.Path();
    std::filesystem::path data = root / "data";
    std::filesystem::path input = root / "input.json";
    std::filesystem::path report = root / "report.json";
    // The shipped assets until OwnAssets() points this at a copy; the test adds --asset-dir when
    // the two differ.
    std::filesystem::path assets = LURKWOOD_ASSET_DIR;
    // A file outside the data directory that has to come through each case unchanged; a case can
    // aim a link at it.
    std::filesystem::path victim = root / "victim";
    std::string victimText = "not the game's to touch";
    Bytes save;  // what data.dat held before the run; empty: no save
    // Set by a case that puts a FIFO in place of data.dat. There are no bytes to compare then, so
    // the check for lost data looks for the FIFO itself.
    bool fifoSave = false;

    Scene() {
        WriteFile(input, kWinningScript);
        WriteFile(victim, victimText);
        std::filesystem::create_directory(data);
        // Set outright, so that a loose umask cannot make the other cases trip over the refusal of
        // a directory that others can write.
        std::filesystem::permissions(data, std::filesystem::perms::owner_all);
    }
    void Save(const Bytes& bytes) {
        // Remembered for ExpectNothingStoredLost. A zero-length save counts there as no save, as
        // it holds nothing to lose.
        save = bytes;
        std::ofstream(data / "data.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void Fifo(const std::filesystem::path& file) const {
        // A failed assertion leaves only this function; the test looks at HasFatalFailure() after
        // the setup to stop as well.
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }
    // The shipped assets copied, so that a case can break one of them.
    void OwnAssets() {
        const auto copy = root / "assets";
        // At most once per scene: after the first call the source is the copy itself, and copying
        // a directory onto itself throws. Level() calls this already, so a case uses one or the
        // other.
        std::filesystem::copy(assets, copy, std::filesystem::copy_options::recursive);
        assets = copy;
    }
    // A loose level made from the open test level with `edit` applied.
    void Level(const std::function<void(nlohmann::json&)>& edit) {
        OwnAssets();
        std::ifstream in(assets / "levels" / "Test_Open.json");
        // The arguments ask for no callback, exceptions on a syntax error, and comments in the
        // file to be skipped.
        nlohmann::json level = nlohmann::json::parse(in, nullptr, true, true);
        // The new name heads the object paths in the expected messages, as in 'Test_Hostile/Crate
        // 1'.
        level["name"] = "Test_Hostile";
        edit(level);
        WriteFile(assets / "levels" / "Test_Hostile.json", level.dump());
    }
    // Fills in the placeholders of arguments and expected messages alike, so both speak of this
    // scene's paths: "{data}/data.dat" becomes the data.dat inside its data directory.
    std::string Expand(std::string text) const {
        const std::pair<const char*, std::string> names[] = {
            {"{data}", data.string()},     {"{input}", input.string()},
            {"{report}", report.string()}, {"{assets}", assets.string()},
            {"{root}", root.string()},
        };
        // Each search starts again from the front until the name is gone, so a value must not
        // contain its own placeholder, or the loop would not end.
        for (const auto& [name, value] : names)
            for (std::size_t at; (at = text.find(name)) != std::string::npos;)
                text.replace(at, std::string(name).size(), value);
        return text;
    }
};

// Looks at direct children only and returns a reference into the document, so that an edit lands
// in it. A missing name throws: the case then fails, where a silent miss would run an undamaged
// level.
nlohmann::json& Child(nlohmann::json& level, const std::string& name) {
    for (auto& child : level["children"])
        if (child.value("name", "") == name) return child;
    throw std::runtime_error("no child " + name);
}

// {"name": "n1", "children": [{"name": "n2", ...}]}, depth objects deep.
std::string Chain(int depth) {
    std::string text;
    // Opens all but the innermost object, which has no children; the last loop closes as many.
    // Each of the opened objects adds two JSON levels, itself and its array, so a depth of 100 is
    // 199 levels of nesting.
    for (int i = 1; i < depth; ++i)
        text += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
    text += R"({"name": "n)" + std::to_string(depth) + "\"}";
    for (int i = 1; i < depth; ++i) text += "]}";
    return text;
}

// One row of the table: what to prepare, how to start the program and what has to hold afterwards.
// The rows are filled by position, so a new field belongs at the end with a default.
struct HostileCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::function<void(Scene&)> setup;
    // Placeholders {data}, {input}, {report}, {assets}, {root}; empty: play
    // level 1-01 from the input script into the report.
    std::vector<std::string> args;
    int exitCode;
    // Each one has to appear somewhere in the error output, in any order, after its placeholders
    // are filled in.
    std::vector<std::string> mentions;  // on the error stream
    // Runs after the common checks; left empty when those are enough.
    std::function<void(const Scene&, const ProgramResult&)> check = {};
    // Mounts the data directory read-only for the program alone; the case is skipped where that
    // cannot be done.
    bool readOnlyData = false;
};

// A case that edits the assets gets "--asset-dir" added.
const std::vector<std::string> kLevelRun = {"--headless", "--level",    "1-01",
                                            "--input",    "{input}",    "--report",
                                            "{report}",   "--data-dir", "{data}"};
// Plays the file that a case writes as levels/Test_Hostile.json in its own assets.
const std::vector<std::string> kLooseLevelRun = {"--headless", "--level",    "levels/Test_Hostile",
                                                 "--input",    "{input}",    "--report",
                                                 "{report}",   "--data-dir", "{data}"};
// Has neither a level nor a report, so the test does not look for a win after it.
const std::vector<std::string> kDemo = {"--headless", "--fast", "--verbose", "--data-dir",
                                        "{data}"};
// Every wait of the stand-in services at zero, so the demo meets them all.
constexpr const char* kImmediateServices =
    R"({"ads": {"load_delay_seconds": 0}, "remote_config": {"fetch_seconds": 0},
        "analytics": {"dependency_check_seconds": 0, "social_initialize_seconds": 0}})";

// Throws when the run left no report or a broken one, which fails the test.
nlohmann::json ReportOf(const Scene& scene) {
    std::ifstream in(scene.report);
    return nlohmann::json::parse(in);
}

std::string Text(const std::filesystem::path& file) {
    return ReadText(file);
}

// Everything the player had is still on the disk: the save where it was,
// or kept aside under its own name, or grown by the run without losing a key.
void ExpectNothingStoredLost(const Scene& scene) {
    // A FIFO has no content to compare, so being found under the new name is the whole check.
    if (scene.fifoSave) {
        EXPECT_TRUE(std::filesystem::is_fifo(scene.data / "data.dat-corrupt"))
            << "the FIFO is kept aside, not removed";
        return;
    }
    if (scene.save.empty()) return;
    // A byte-for-byte copy under any name that starts with data.dat is enough, whether the file
    // was left alone or renamed.
    for (const auto& entry : std::filesystem::directory_iterator(scene.data)) {
        const std::string name = entry.path().filename().string();
        // The file type is asked before the content is read: opening a FIFO for reading would wait
        // for a writer.
        if (name.starts_with("data.dat") && entry.is_regular_file() &&
            Testing::ReadBytes(entry.path()) == scene.save)
            return;  // untouched, or kept aside as data.dat-corrupt
    }
    // Reached when the run has rewritten the save and no identical copy remains. Only the keys are
    // compared, as playing may rightly change the values.
    const auto before = StorageCodec::Decode(scene.save);
    const auto after = StorageCodec::Decode(Testing::ReadBytes(scene.data / "data.dat"));
    for (const auto& [key, value] : *before)
        EXPECT_TRUE(after->ContainsKey(key)) << "lost the stored " << key;
}

// Built on the first call and kept. A row without arguments plays kLevelRun, and if it expects
// exit code 0 the level must also be won, so such a row claims that the damage did not stop the
// game.
const std::vector<HostileCase>& Cases() {
    static const std::vector<HostileCase> cases = {
        // Saves: damaged ones are kept aside and the game starts afresh.
        {"ZeroLengthSave",
         [](Scene& s) { s.Save({}); },
         {},
         0,
         {"Exception deserialize {data}/data.dat: File of 0 bytes is too short",
          "Keep damaged {data}/data.dat as {data}/data.dat-corrupt"}},
        {"TruncatedSave",
         [](Scene& s) {
             // Only the tail is missing: the header is still whole, so the complaint is about the
             // length it announces, not about a file too short to have one.
             Bytes save = PlayedSave();
             save.resize(save.size() - 7);
             s.Save(save);
         },
         {},
         0,
         {"Exception deserialize {data}/data.dat: Header announces"}},
        {"ZeroFilledSave",
         [](Scene& s) { s.Save(Bytes(64, 0)); },
         {},
         0,
         {"Exception deserialize {data}/data.dat: Not a storage file (wrong magic)"}},
        {"BitFlippedSave",
         [](Scene& s) {
             Bytes save = PlayedSave();
             // One bit inside the payload, with the checksum left as it was, so the mismatch is
             // what gets reported.
             save[StorageCodec::kHeaderSize + 5] ^= 0x10;
             s.Save(save);
         },
         {},
         0,
         {"Exception deserialize {data}/data.dat: Checksum mismatch"}},
        {"FutureVersionSave",
         [](Scene& s) {
             Bytes save = PlayedSave();
             // The version byte. The checksum is made right again, which leaves the version as the
             // only thing wrong with the file.
             save[8] = 2;
             s.Save(WithChecksum(save));
         },
         {},
         0,
         {"Exception deserialize {data}/data.dat: Unsupported format version 2"}},
        {"SaveTooLargeOnceDecoded",
         [](Scene& s) { s.Save(HugeOnceDecoded()); },
         {},
         0,
         {"Exception deserialize {data}/data.dat: Content would take more than 268435456 bytes of "
          "memory"}},
        {"FifoForTheSave",
         [](Scene& s) {
             // Fifo() does not fill `save`, so the flag has to be set by hand for the check on
             // lost data.
             s.Fifo(s.data / "data.dat");
             s.fifoSave = true;
         },
         {},
         0,
         {"Exception deserialize {data}/data.dat: Cannot read {data}/data.dat: not a regular file "
          "(a FIFO)"}},
        {"LinkForTheTemporary",
         [](Scene& s) {
             s.Save(PlayedSave());
             // If the program wrote its temporary file through this link, the text of the victim
             // would be overwritten.
             std::filesystem::create_symlink(s.victim, s.data / "data.dat-tmp");
         },
         {},
         0,
         {},
         [](const Scene& s, const ProgramResult&) {
             EXPECT_EQ(Text(s.victim), s.victimText);
             // exists() follows links, and the victim is still there, so false means that the link
             // itself is gone.
             EXPECT_FALSE(std::filesystem::exists(s.data / "data.dat-tmp"));
         }},
        {"DataDirectoryOthersCanWrite",
         [](Scene& s) {
             // Written first, so that the refusal is also checked to leave an existing save alone.
             s.Save(PlayedSave());
             // All permission bits give the 0777 in the message; unlike the mode of a new file,
             // this is not cut down by the umask.
             std::filesystem::permissions(s.data, std::filesystem::perms::all);
         },
         {},
         2,
         {"Refusing data directory {data}: other users can write it (mode 0777)"}},
        {"StarTotalAtItsLimit",
         [](Scene& s) {
             // Starts at 2147483647, so adding the stars of the win would overflow.
             s.Save(Encoded({{"star", kMaxInt}, {"chapter_unlock_0", 1}}));
         },
         {},
         0,
         {},
         [](const Scene& s, const ProgramResult&) {
             const auto report = ReportOf(s);
             // The run itself still reports its three stars; only the stored total stays at the
             // limit and does not turn negative.
             EXPECT_EQ(report["stars"], 3);
             EXPECT_EQ(report["stored"]["star"]["value"], kMaxInt);
         }},
        {"SaveKeyThatIsNotUtf8",
         [](Scene& s) {
             // Bytes 0xFF and 0xFE occur in no UTF-8 text, and JSON strings have to be valid
             // Unicode.
             s.Save(Encoded({{"star", 5}, {"odd\xff", 1}}, {{"cur_skin", "\xfe"}}));
         },
         {},
         0,
         {},
         [](const Scene& s, const ProgramResult&) {
             const auto stored = ReportOf(s)["stored"];
             // The report spells the byte out: the expected key ends in a backslash, an x and two
             // F's, four characters in all.
             EXPECT_EQ(stored["odd\\xFF"]["value"], 1);
             EXPECT_EQ(stored["cur_skin"]["value"], "\\xFE");
         }},
        // The stored value is raised to the caller; the save is not touched.
        {"StoredValueOfTheWrongType",
         [](Scene& s) {
             // PlayedSave() stores "level" as a number; here it is text that cannot be converted
             // to one.
             s.Save(Encoded({{"star", 5}}, {{"level", "x"}}));
         },
         {},
         2,
         {"{data}/data.dat: key \"level\": Cannot convert string \"x\" to int32"}},
        {"ReadOnlyDataDirectory",
         [](Scene& s) { s.Save(PlayedSave()); },
         {},
         0,
         {"Saving {data}/data.dat error Cannot rename {data}/data.dat to {data}/data.dat-bak: "
          "Read-only file system"},
         [](const Scene&, const ProgramResult& r) {
             // The failed rename is reported, but no failed removal may follow it.
             EXPECT_EQ(r.err.find("Cannot remove"), std::string::npos) << r.err;
         },
         true},
        // Settings of the stand-in services: a bad file costs only its values.
        {"FifoForTheSdkSettings",
         [](Scene& s) { s.Fifo(s.data / "sdk_settings.json"); },
         {},
         0,
         {"Cannot read SDK settings {data}/sdk_settings.json: cannot read the file: not a regular "
          "file (a FIFO); using the defaults"}},
        {"SdkSettingsWithANumberBeyondADouble",
         [](Scene& s) {
             // The largest double is about 1.8e308, so the syntax is fine and only the value does
             // not fit.
             WriteFile(s.data / "sdk_settings.json", R"({"ads": {"fill_probability": 1e999}})");
         },
         {},
         0,
         {"Cannot read SDK settings {data}/sdk_settings.json: malformed JSON: number overflow "
          "parsing '1e999'"}},
        {"FifoForTheRemoteConfig",
         [](Scene& s) {
             WriteFile(s.data / "sdk_settings.json", kImmediateServices);
             s.Fifo(s.data / "remote_config.json");
         },
         kDemo,
         0,
         {"Remote settings {data}/remote_config.json is malformed: cannot read the file: not a "
          "regular file (a FIFO)"}},
        {"FifoForAJournal",
         [](Scene& s) {
             std::filesystem::create_directory(s.data / "analytics");
             // The journal's place is taken before the program starts, and its directory has to
             // exist for that.
             s.Fifo(s.data / "analytics" / "social.jsonl");
         },
         kDemo,
         0,
         {"Analytics journal social.jsonl: Cannot append to {data}/analytics/social.jsonl: not a "
          "regular file (a FIFO)"}},
        {"RemoteIntervalNan",
         [](Scene& s) {
             WriteFile(s.data / "sdk_settings.json", kImmediateServices);
             // JSON has no NaN, so it comes as a string; common number parsers accept "nan", which
             // is why the result has to be checked for being finite.
             WriteFile(s.data / "remote_config.json", R"({"fs_interval": "nan"})");
         },
         kDemo,
         0,
         {"Remote setting \"fs_interval\" is \"nan\", not a finite number"}},
        {"BuildSettingsThatQuoteTheKey",
         [](Scene& s) {
             s.OwnAssets();
             // The value lacks its quotes, which makes the JSON malformed right at the key. A
             // parser's message usually quotes the text it stopped at.
             WriteFile(s.assets / "build_settings.json",
                       R"({"ad_network": {"app_key": SECRETKEY}})");
         },
         {},
         0,
         {"Cannot read build settings {assets}/build_settings.json: malformed JSON at line 1"},
         [](const Scene&, const ProgramResult& r) {
             // Searching for the first part also catches a message that quotes only some of the
             // value.
             EXPECT_EQ(r.err.find("SECRET"), std::string::npos) << r.err;
         }},
        // Input scripts: refused before anything is played.
        {"ScriptWithANumberBeyondADouble",
         [](Scene& s) { WriteFile(s.input, R"({"events": [{"t": 1e999, "press": "done"}]})"); },
         {},
         2,
         {"lurkwood: {input}: malformed JSON: number overflow parsing '1e999'"}},
        {"FifoForTheScript",
         [](Scene& s) {
             // The scene has already written a script here, and mkfifo fails on a name that
             // exists.
             std::filesystem::remove(s.input);
             s.Fifo(s.input);
         },
         {},
         2,
         {"lurkwood: {input}: cannot read the file: not a regular file (a FIFO)"}},
        {"ScriptLargerThanAnyScript",
         [](Scene& s) {
             // 33554432 spaces and 14 other characters, so 14 bytes over the limit. As JSON it is
             // valid, an empty list of events, so nothing but the size can be refused.
             WriteFile(s.input, R"({"events": [)" + std::string(32 << 20, ' ') + "]}");
         },
         {},
         2,
         {"lurkwood: {input}: larger than 33554432 bytes"}},
        // Level files: the author is told the file, the object and the field.
        {"LevelRecordWithoutItsTemplate",
         [](Scene& s) {
             s.OwnAssets();
             // Replaces the record of level 1-01, which the default run plays from the copied
             // assets.
             WriteFile(s.assets / "levels/records/Level_1_01.json",
                       R"({"id": "1-01", "time": 30})");
         },
         {},
         2,
         {"{assets}/levels/records/Level_1_01.json: field 'levelTemplate': missing required "
          "field"}},
        {"LevelRecordWithANumberBeyondADouble",
         [](Scene& s) {
             s.OwnAssets();
             // Complete apart from the number, so no missing field can be reported in its place.
             WriteFile(s.assets / "levels/records/Level_1_01.json",
                       R"({"id": "1-01", "time": 1e999, "levelTemplate": "levels/Level_1_01"})");
         },
         {},
         2,
         {"{assets}/levels/records/Level_1_01.json: malformed JSON: number overflow parsing "
          "'1e999'"}},
        {"LevelWithAWronglyTypedField",
         [](Scene& s) {
             s.Level([](nlohmann::json& l) { Child(l, "Crate 1")["position"] = "north"; });
         },
         kLooseLevelRun,
         2,
         {"{assets}/levels/Test_Hostile.json: object 'Test_Hostile/Crate 1', field 'position'"}},
        {"LevelWithAnUnknownComponent",
         [](Scene& s) {
             s.Level([](nlohmann::json& l) {
                 // The double braces make one object with a single entry, {"type": "Teleporter"},
                 // added to the component list.
                 Child(l, "NavMesh Enemy")["components"].push_back({{"type", "Teleporter"}});
             });
         },
         kLooseLevelRun,
         2,
         {"{assets}/levels/Test_Hostile.json: object 'Test_Hostile/NavMesh Enemy', component "
          "'Teleporter', field 'type': unknown component type"}},
        {"LevelWithAComponentMissingItsType",
         [](Scene& s) {
             s.Level([](nlohmann::json& l) {
                 // Has a field but no type, so the message can name only the object and the field,
                 // not a component.
                 Child(l, "NavMesh Enemy")["components"].push_back({{"agentRadius", 1}});
             });
         },
         kLooseLevelRun,
         2,
         {"{assets}/levels/Test_Hostile.json: object 'Test_Hostile/NavMesh Enemy', field 'type': "
          "a component needs a \"type\" name"}},
        {"LevelWithAHugeSpeed",
         [](Scene& s) {
             s.Level([](nlohmann::json& l) {
                 // Fits a double but not a float, whose largest value is about 3.4e38: the file
                 // parses, and the error comes when the field is read. The brackets create
                 // "override" or "Enemy" if the object lacks them.
                 Child(l, "Pursuer 1")["override"]["Enemy"]["moveSpeed"] = 1e300;
             });
         },
         kLooseLevelRun,
         2,
         {"component 'Enemy', field 'moveSpeed': expected a number in the range of a float"}},
        {"LevelWithANumberBeyondADouble",
         [](Scene& s) {
             s.OwnAssets();
             std::string text = Text(s.assets / "levels/Test_Open.json");
             // Edited as text, since a JSON value cannot carry 1e999: it would be infinite and be
             // written out as null. The 15 is the length of the text replaced. If the level no
             // longer contains it, find() gives npos and replace() throws.
             text.replace(text.find("\"moveSpeed\": 10"), 15, "\"moveSpeed\": 1e999");
             WriteFile(s.assets / "levels/Test_Hostile.json", text);
         },
         kLooseLevelRun,
         2,
         {"{assets}/levels/Test_Hostile.json: malformed JSON: number overflow parsing '1e999'"}},
        {"LevelNestedDeeperThanObjectsMayBe",
         [](Scene& s) {
             s.Level([](nlohmann::json& l) {
                 // About 200 levels of JSON, below the parser's limit of 512, but 100 nested
                 // objects, above the 64 allowed, so it is the object limit that answers.
                 l["children"].push_back(nlohmann::json::parse(Chain(100)));
             });
         },
         kLooseLevelRun,
         2,
         {"{assets}/levels/Test_Hostile.json: object 'Test_Hostile/n1/n2/",
          "field 'children': objects nested deeper than 64 levels"}},
        {"LevelNestedThousandsDeep",
         [](Scene& s) {
             s.OwnAssets();
             std::string text = Text(s.assets / "levels/Test_Open.json");
             // 8000 objects are about 16000 JSON levels, so the limit of 512 stops the file before
             // any object is made. The chain is spliced in as text ahead of the floor, and the
             // test itself does not have to parse it.
             text.replace(text.find("{ \"prefab\": \"floor\""), 0, Chain(8000) + ", ");
             WriteFile(s.assets / "levels/Test_Hostile.json", text);
         },
         kLooseLevelRun,
         2,
         {"{assets}/levels/Test_Hostile.json: malformed JSON: nested deeper than 512 levels"}},
        {"LevelFieldNestedThousandsDeep",
         [](Scene& s) {
             s.OwnAssets();
             std::string text = Text(s.assets / "levels/Test_Open.json");
             const std::string mask = "\"layerMask\": [\"Default\"]";
             // The brackets are balanced, so only the depth is wrong. It sits inside a field's
             // value, where a limit on nested objects alone would not count it.
             text.replace(text.find(mask), mask.size(),
                          "\"layerMask\": " + std::string(100000, '[') + std::string(100000, ']'));
             WriteFile(s.assets / "levels/Test_Hostile.json", text);
         },
         kLooseLevelRun,
         2,
         {"{assets}/levels/Test_Hostile.json: malformed JSON: nested deeper than 512 levels"}},
        // Options that are no values.
        {"MaxSecondsNan",
         [](Scene&) {},
         {"--headless", "--level", "1-01", "--input", "{input}", "--report", "{report}",
          "--data-dir", "{data}", "--max-seconds", "nan"},
         2,
         {"--max-seconds: must be a number from 0 to 86400, got 'nan'"}},
        {"DemoSecondsNan",
         [](Scene&) {},
         {"--headless", "--fast", "--data-dir", "{data}", "--seconds", "nan"},
         2,
         {"--seconds: must be a number from 0.1 to 3600, got 'nan'"}},
        {"UnknownQuality",
         [](Scene&) {},
         {"--level", "1-01", "--data-dir", "{data}", "--quality", "medium"},
         2,
         {"--quality: medium not in {auto,low,high}"}},
        {"RenderScaleBelowHalf",
         [](Scene&) {},
         {"--level", "1-01", "--data-dir", "{data}", "--render-scale", "0.4"},
         2,
         {"--render-scale: must be auto or a number from 0.5 to 1, got '0.4'"}},
        {"RenderScaleAboveWhole",
         [](Scene&) {},
         {"--level", "1-01", "--data-dir", "{data}", "--render-scale", "1.5"},
         2,
         {"--render-scale: must be auto or a number from 0.5 to 1, got '1.5'"}},
        {"RenderScaleNan",
         [](Scene&) {},
         {"--level", "1-01", "--data-dir", "{data}", "--render-scale", "nan"},
         2,
         {"--render-scale: must be auto or a number from 0.5 to 1, got 'nan'"}},
        {"RenderScaleAWord",
         [](Scene&) {},
         {"--level", "1-01", "--data-dir", "{data}", "--render-scale", "half"},
         2,
         {"--render-scale: must be auto or a number from 0.5 to 1, got 'half'"}},
        {"RenderScaleHeadless",
         [](Scene&) {},
         {"--headless", "--fast", "--data-dir", "{data}", "--render-scale", "0.5"},
         2,
         {"--headless excludes --render-scale"}},
        {"NegativeSeed",
         [](Scene&) {},
         {"--headless", "--level", "1-01", "--input", "{input}", "--report", "{report}",
          "--data-dir", "{data}", "--seed", "-5"},
         2,
         {"--seed: must be a whole number from 0 to 18446744073709551615, got '-5'"}},
        {"EmptyDataDirectory",
         [](Scene&) {},
         {"--headless", "--level", "1-01", "--input", "{input}", "--report", "{report}",
          "--data-dir", ""},
         2,
         {"--data-dir: must name a directory, got an empty name"}},
        {"UnknownOption",
         [](Scene&) {},
         {"--headless", "--fly"},
         2,
         {"The following argument was not expected: --fly"}},
    };
    return cases;
}

// Tries once per test process whether an ordinary user can make a read-only mount here, and
// remembers the answer.
bool CanMountReadOnly() {
    static const bool can = [] {
        Testing::ScratchDirectory probe;
        ProgramRun run;
        // unshare gives the shell its own user and mount namespaces, so the mount ends with it and
        // needs no cleaning up. "$0" is the first argument after the script, the directory. The
        // touch has to fail for a zero exit code: a mount that succeeds but stays writable counts
        // as no.
        run.command = {"unshare",
                       "-rm",
                       "sh",
                       "-c",
                       "mount --bind -o ro \"$0\" \"$0\" && ! touch \"$0/x\" 2>/dev/null",
                       probe.Path().string()};
        run.logs = probe.Path();
        run.limit = std::chrono::milliseconds(5000);
        return run.Start().exitCode == 0;
    }();
    return can;
}

class HostileInputTest : public ::testing::TestWithParam<HostileCase> {};

// Prepares a scene, runs the program on it once and compares the exit code, the messages and the
// files left behind. What holds for all cases is checked here; a case's own check comes last.
TEST_P(HostileInputTest, ExitCodeMessageAndNothingLost) {
    const HostileCase& c = GetParam();
    if (c.readOnlyData && !CanMountReadOnly())
        GTEST_SKIP() << "no user namespace here to mount the data directory read-only";
    Scene scene;
    c.setup(scene);
    // A setup that failed would start the program on input that is not the one meant.
    if (HasFatalFailure()) return;

    ProgramRun run;
    run.logs = scene.root;
    if (c.readOnlyData)
        run.command = {"unshare",
                       "-rm",
                       "sh",
                       "-c",
                       "mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"",
                       scene.data.string()};
    run.command.push_back(kProgram.string());
    for (const auto& arg : c.args.empty() ? kLevelRun : c.args)
        run.command.push_back(scene.Expand(arg));
    // The path differs only after OwnAssets(), so cases that edit nothing run without the option.
    if (scene.assets != LURKWOOD_ASSET_DIR) {
        run.command.push_back("--asset-dir");
        run.command.push_back(scene.assets.string());
    }
    // The shipped data directory must never be reached, whatever a case does.
    run.inChild = [&scene] { ::setenv("XDG_DATA_HOME", (scene.root / "xdg").c_str(), 1); };
    const ProgramResult result = run.Start();

    // Comes first and ends the test: the exit code of a run that was stopped for its time says
    // nothing.
    ASSERT_FALSE(result.timedOut) << "the program hung\n" << result.err;
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    for (const auto& mention : c.mentions)
        EXPECT_NE(result.err.find(scene.Expand(mention)), std::string::npos)
            << "lacks: " << scene.Expand(mention) << "\n"
            << result.err;
    // Only the default arguments write a report, and only a run that was not refused can have been
    // won.
    if (c.exitCode == 0 && c.args.empty()) {
        EXPECT_EQ(ReportOf(scene)["outcome"], "win") << "the game went on to the end";
        std::error_code none;  // a read-only directory has no journals
        for (const auto& entry :
             std::filesystem::directory_iterator(scene.data / "analytics", none)) {
            struct stat info {};
            ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
            // The mask drops the file type bits: what is left has to be read and write for the
            // owner and nothing for others.
            EXPECT_EQ(info.st_mode & 0777, 0600u) << entry.path() << " is as private as the save";
        }
    }
    EXPECT_EQ(Text(scene.victim), scene.victimText);
    // The program was given this folder as XDG_DATA_HOME; its absence shows that --data-dir was
    // kept to, or that a refused run wrote nothing there.
    EXPECT_FALSE(std::filesystem::exists(scene.root / "xdg"));
    ExpectNothingStoredLost(scene);
    if (c.check) c.check(scene, result);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileInputTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A directory made for the first save is an entry of its parent: until the
// parent is synced, a power cut can take the directory and the save with it.
TEST(NewDataDirectoryTest, IsMadeDurableInItsParent) {
    Testing::ScratchDirectory scratch;
    const auto parent = scratch.Path() / "parent";
    // Exists beforehand, so the data directory inside it is the one the program has to make.
    std::filesystem::create_directory(parent);
    WriteFile(scratch.Path() / "input.json", kWinningScript);
    ProgramRun run;
    run.logs = scratch.Path();
    // -f follows child processes and threads, -y prints the path behind each descriptor, which the
    // search below relies on, and -o keeps the trace apart from the program's own output.
    run.command = {"strace",
                   "-f",
                   "-y",
                   "-qq",
                   "-e",
                   "trace=mkdir,mkdirat,fsync",
                   "-o",
                   (scratch.Path() / "trace.txt").string(),
                   kProgram.string(),
                   "--headless",
                   "--level",
                   "1-01",
                   "--input",
                   (scratch.Path() / "input.json").string(),
                   "--report",
                   (scratch.Path() / "report.json").string(),
                   "--data-dir",
                   (parent / "data").string()};
    // The leak check cannot run under a tracer (the sanitizer presets).
    run.inChild = [] {
        // Appended to the options already set, separated by a colon; the later setting wins over
        // an earlier detect_leaks.
        const char* options = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=0").c_str(),
                 1);
    };
    const ProgramResult result = run.Start();
    // Skips only if nothing was traced. A failure with a trace is the program's own and is caught
    // by the next line.
    if (result.exitCode != 0 && Text(scratch.Path() / "trace.txt").empty())
        GTEST_SKIP() << "strace cannot trace here: " << result.err;
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string trace = Text(scratch.Path() / "trace.txt");
    // The path in quotes is the argument of the mkdir. The search for the fsync starts from there,
    // as a sync before it would not cover the new entry.
    const std::size_t made = trace.find("\"" + (parent / "data").string() + "\"");
    ASSERT_NE(made, std::string::npos) << trace;
    // Only mkdir and fsync are traced, and only fsync names a descriptor.
    EXPECT_NE(trace.find("<" + parent.string() + ">)", made), std::string::npos)
        << "no fsync of " << parent << " after the mkdir\n"
        << trace;
}

// Waits until the process has a handler for `signal` (the SigCgt mask of
// /proc/<pid>/status), or the time is up.
void WaitUntilCatching(pid_t pid, int signal, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // Signal n is bit n - 1 of the mask: SIGTERM, 15, is 0x4000.
    const std::uint64_t bit = std::uint64_t{1} << (signal - 1);
    while (std::chrono::steady_clock::now() < until) {
        // Opened anew each round to get the current state. If the process is gone the file does
        // not open, and the loop runs on to its limit.
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        // The mask follows the seven characters of "SigCgt:" in hexadecimal; stoull skips the
        // blank before it.
        while (std::getline(status, line))
            if (line.rfind("SigCgt:", 0) == 0 &&
                (std::stoull(line.substr(7), nullptr, 16) & bit) != 0)
                return;
        // Running out of time is not reported: the caller goes on as if the handler were there.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(QuitTest, SigtermEndsADemoPlayedInRealTime) {
    Testing::ScratchDirectory scratch;
    ProgramRun run;
    run.logs = scratch.Path();
    // Without --fast, unlike the other demo runs, so the demo is still playing when the signal
    // comes.
    run.command = {kProgram.string(), "--headless", "--quiet", "--data-dir",
                   (scratch.Path() / "data").string()};
    run.whileRunning = [](pid_t pid) {
        // A slow start (a loaded machine, the sanitizers) must not let the
        // signal land before the program listens for it: that would test
        // the default action, not the game's answer.
        WaitUntilCatching(pid, SIGTERM, std::chrono::seconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(pid, SIGTERM);
    };
    // Twice the time allowed below, so a slow exit fails on the measured time and only a hang is
    // cut off.
    run.limit = std::chrono::milliseconds(10000);
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult result = run.Start();
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 130) << result.err;
    // Counted from before the start, so it includes the wait for the handler and the 300 ms pause.
    // A handler that does not appear uses up the whole five seconds and fails here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace ProgramTests
