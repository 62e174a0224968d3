// Reading the catalogue from its record files: the shipped catalogue, and a
// clear message naming the file and the field for every kind of broken file.
#include "framework/levels/CatalogueLoader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "framework/levels/ProgressionFixture.hpp"
#include "framework/levels/RecordError.hpp"

namespace {

using Vantoril::LevelSystem::CatalogueLoader;
using Vantoril::LevelSystem::LevelManager;
using Vantoril::Records::RecordError;
using Vantoril::Records::RecordFiles;
using Files = std::map<std::string, std::string>;

// Each test writes a set of record files into a scratch asset folder and loads the catalogue from
// there, so a broken file can be tried without touching the shipped ones.
class CatalogueLoaderTest : public Testing::ProgressionTest {
protected:
    std::filesystem::path Root() const { return scratch.Path() / "assets"; }
    void Write(const Files& files) const {
        for (const auto& [name, text] : files) {
            const auto path = Root() / name;
            // Names contain folders, such as "chapters/A.json", and opening a file stream does not
            // create them.
            std::filesystem::create_directories(path.parent_path());
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before a test loads it.
            std::ofstream(path) << text;
        }
    }
    // Error messages quote the full path as text, so expected messages are built with this and not
    // with the short name.
    std::string Path(const std::string& name) const { return (Root() / name).string(); }

    // A valid catalogue: chapter A with a tutorial and two levels, chapter B
    // with one level.
    static Files Valid() {
        // L2 and L3 give only their id and template, leaving every optional field to its default;
        // the broken cases below lean on those defaults too.
        return {
            {"catalogue.json", R"({"chapterData": ["chapters/A", "chapters/B"]})"},
            {"chapters/A.json", R"({"id": "a", "icon": "icons/a", "requiredStar": 0,
                "tutLevels": ["levels/T1"], "levelData": ["levels/L1", "levels/L2"]})"},
            {"chapters/B.json", R"({"id": "b", "requiredStar": 3, "levelData": ["levels/L3"]})"},
            {"levels/T1.json", R"({"id": "t1", "tutorial": true, "levelTemplate": "levels/T1"})"},
            {"levels/L1.json", R"({"id": "l1", "time": 40, "threeStar": 20, "twoStar": 12,
                "oneStar": 4, "levelTemplate": "levels/L1", "hint": "hints/L1"})"},
            {"levels/L2.json", R"({"id": "l2", "levelTemplate": "levels/L2"})"},
            {"levels/L3.json", R"({"id": "l3", "levelTemplate": "levels/L3"})"},
        };
    }
};

TEST_F(CatalogueLoaderTest, ReadsEveryAuthoredValueAndKeepsTheDefaults) {
    Write(Valid());
    const auto catalogue = CatalogueLoader::Load(RecordFiles(Root()));
    catalogue->Initialize();
    ASSERT_EQ(catalogue->ChapterData().size(), 2u);
    const auto& a = *catalogue->ChapterData()[0];
    EXPECT_EQ(a.Id(), "a");
    EXPECT_EQ(a.Icon(), "icons/a");
    EXPECT_EQ(catalogue->ChapterData()[1]->RequiredStar(), 3);
    ASSERT_EQ(a.TutLevels().size(), 1u);
    EXPECT_TRUE(a.TutLevels()[0]->Tutorial());
    // Three and not four: T1 is reached through its chapter and is not part of the flat list, so
    // index 0 is L1.
    ASSERT_EQ(catalogue->LevelData().size(), 3u);
    const auto& l1 = *catalogue->LevelData()[0];
    EXPECT_EQ(l1.Id(), "l1");
    EXPECT_EQ(l1.Time(), 40.0f);
    EXPECT_EQ(l1.ThreeStar(), 20.0f);
    EXPECT_EQ(l1.TwoStar(), 12.0f);
    EXPECT_EQ(l1.OneStar(), 4.0f);
    EXPECT_EQ(l1.LevelTemplate(), "levels/L1");
    EXPECT_EQ(l1.Hint(), "hints/L1");
    // Nothing but the id and the template was authored for L2, so these are the defaults: 30 for
    // the time and 15, 10 and 5 for the stars.
    const auto& l2 = *catalogue->LevelData()[1];
    EXPECT_EQ(l2.Time(), 30.0f);
    EXPECT_EQ(l2.ThreeStar(), 15.0f);
    EXPECT_EQ(l2.TwoStar(), 10.0f);
    EXPECT_EQ(l2.OneStar(), 5.0f);
    EXPECT_FALSE(l2.Tutorial());
    EXPECT_EQ(l2.Hint(), "");
    // With no level won yet, play starts at the first tutorial and not at the first ordinary
    // level.
    EXPECT_EQ(catalogue->CurrentLevel(), a.TutLevels()[0]);
}

TEST_F(CatalogueLoaderTest, TheShippedCatalogueOpensEveryChapterWithTutorials) {
    const auto catalogue = CatalogueLoader::Load(RecordFiles(LURKWOOD_ASSET_DIR));
    catalogue->Initialize();
    // A lower bound, so that adding chapters to the shipped catalogue does not break the test.
    ASSERT_GE(catalogue->ChapterData().size(), 2u);
    for (const auto* chapter : catalogue->ChapterData()) {
        SCOPED_TRACE(chapter->Id());
        EXPECT_FALSE(chapter->TutLevels().empty());
        EXPECT_FALSE(chapter->LevelData().empty());
        // The step from tutorials to ordinary levels goes through this link, which is why the
        // loader refuses a chapter with tutorials but no ordinary level.
        EXPECT_EQ(chapter->TutLevels().back()->Next(), chapter->LevelData().front());
    }
    EXPECT_EQ(catalogue->CurrentLevel(), catalogue->ChapterData()[0]->TutLevels()[0]);
}

// The hint popup shows <assets>/<hint>.png; scripts/hint-pictures draws them
// from the levels' solutions.
TEST_F(CatalogueLoaderTest, EveryShippedLevelHasItsHintPicture) {
    // The catalogue is not initialised here: the chapters, their levels and the hint names are
    // already in place after loading.
    const auto catalogue = CatalogueLoader::Load(RecordFiles(LURKWOOD_ASSET_DIR));
    for (const auto* chapter : catalogue->ChapterData())
        for (const auto* level : chapter->LevelData()) {
            SCOPED_TRACE(level->Id());
            // An empty hint would turn into the file name ".png", so the test stops here with the
            // level's id in the trace.
            ASSERT_FALSE(level->Hint().empty());
            const auto file = std::filesystem::path(LURKWOOD_ASSET_DIR) / (level->Hint() + ".png");
            // Binary mode matters because the signature holds line-end bytes, which text mode may
            // translate on some platforms.
            std::ifstream in(file, std::ios::binary);
            ASSERT_TRUE(in) << file << " is missing";
            // The buffer starts as eight zero bytes, so a file shorter than the signature leaves
            // some of them behind and fails the comparison.
            std::string signature(8, '\0');
            in.read(signature.data(), 8);
            EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n") << file << " is no PNG";
        }
}

TEST_F(CatalogueLoaderTest, ABrokenFileIsReportedWithItsFileAndField) {
    // One way to break the valid catalogue: the files to replace or add, the file the error must
    // blame, and the start of its message.
    struct Case {
        const char* name;
        Files changes;
        std::string file;
        std::string message;  // after "<file>: "
    };
    // Many rows fail only together with the files left unchanged. A twoStar of 16 is too high
    // because threeStar defaults to 15. Chapter B listing L1 is a repeat because chapter A lists
    // it already, so the later place is blamed and the earlier one quoted. The row with T1 among
    // ordinary levels also rewrites chapter A without its tutorials, or T1 would count as a repeat
    // as well. A missing file is blamed itself, with the field that names it in brackets. Chapter
    // C may be empty by itself; the fault is that no chapter offers a level.
    const std::vector<Case> cases = {
        {"missing level file",
         {{"chapters/B.json", R"({"id": "b", "levelData": ["levels/Nope"]})"}},
         "levels/Nope.json",
         "no such record file (named by " + Path("chapters/B.json") + " field 'levelData[0]')"},
        {"malformed JSON",
         {{"levels/L2.json", "{\"id\": \"l2\",\n  \"levelTemplate\" \"levels/L2\"}"}},
         "levels/L2.json",
         "malformed JSON at line 2, column"},
        {"a number beyond a double",
         {{"levels/L2.json", R"({"id": "l2", "time": 1e999, "levelTemplate": "x"})"}},
         "levels/L2.json",
         "malformed JSON: number overflow parsing '1e999'"},
        {"wrong type",
         {{"levels/L2.json", R"({"id": "l2", "time": "long", "levelTemplate": "x"})"}},
         "levels/L2.json",
         "field 'time': expected a number, got \"long\""},
        {"unknown field",
         {{"levels/L2.json", R"({"id": "l2", "threeStars": 20, "levelTemplate": "x"})"}},
         "levels/L2.json",
         "field 'threeStars': unknown field"},
        {"missing template",
         {{"levels/L2.json", R"({"id": "l2"})"}},
         "levels/L2.json",
         "field 'levelTemplate': missing required field"},
        {"time not positive",
         {{"levels/L2.json", R"({"id": "l2", "time": 0, "levelTemplate": "x"})"}},
         "levels/L2.json",
         "field 'time': must be above 0, got 0"},
        {"thresholds rise",
         {{"levels/L2.json", R"({"id": "l2", "twoStar": 16, "levelTemplate": "x"})"}},
         "levels/L2.json",
         "field 'twoStar': must not be above threeStar"},
        {"not an object",
         {{"levels/L2.json", R"(["l2"])"}},
         "levels/L2.json",
         "expected an object of fields, got [\"l2\"]"},
        {"level listed twice",
         {{"chapters/B.json", R"({"id": "b", "levelData": ["levels/L3", "levels/L1"]})"}},
         "chapters/B.json",
         "field 'levelData[1]': level record 'levels/L1' is already listed at " +
             Path("chapters/A.json") + " field 'levelData[0]'"},
        {"chapter listed twice",
         {{"catalogue.json", R"({"chapterData": ["chapters/A", "chapters/A"]})"}},
         "catalogue.json",
         "field 'chapterData[1]': chapter record 'chapters/A' is already listed at " +
             Path("catalogue.json") + " field 'chapterData[0]'"},
        {"ordinary level in the tutorial list",
         {{"chapters/B.json", R"({"id": "b", "tutLevels": ["levels/L3"], "levelData": []})"}},
         "chapters/B.json",
         "field 'tutLevels[0]': level record 'levels/L3' is not marked as a tutorial "
         "(\"tutorial\": false)"},
        {"tutorial in the level list",
         {{"chapters/B.json", R"({"id": "b", "levelData": ["levels/L3", "levels/T1"]})"},
          {"chapters/A.json", R"({"id": "a", "levelData": ["levels/L1", "levels/L2"]})"}},
         "chapters/B.json",
         "field 'levelData[1]': level record 'levels/T1' is marked as a tutorial "
         "(\"tutorial\": true)"},
        {"tutorials leading nowhere",
         {{"chapters/A.json", R"({"id": "a", "tutLevels": ["levels/T1"], "levelData": []})"}},
         "chapters/A.json",
         "field 'levelData': a chapter with tutorial levels needs an ordinary level for the last "
         "tutorial to lead to"},
        {"negative price",
         {{"chapters/B.json", R"({"id": "b", "requiredStar": -2, "levelData": ["levels/L3"]})"}},
         "chapters/B.json",
         "field 'requiredStar': must not be negative, got -2"},
        {"chapter without levels list",
         {{"chapters/B.json", R"({"id": "b"})"}},
         "chapters/B.json",
         "field 'levelData': missing required field"},
        {"no chapters",
         {{"catalogue.json", R"({"chapterData": []})"}},
         "catalogue.json",
         "field 'chapterData': the catalogue needs at least one chapter"},
        {"nothing to play",
         {{"catalogue.json", R"({"chapterData": ["chapters/C"]})"},
          {"chapters/C.json", R"({"id": "c", "levelData": []})"}},
         "catalogue.json",
         "no chapter lists an ordinary level, so there is nothing to play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty folder, since a file added by an earlier case would otherwise still
        // lie there. Removing a folder that does not exist yet is no error.
        std::filesystem::remove_all(Root());
        Files files = Valid();
        // Indexing replaces the valid text when the name exists and adds a new file when it does
        // not.
        for (const auto& [name, text] : c.changes) files[name] = text;
        Write(files);
        try {
            CatalogueLoader::Load(RecordFiles(Root()));
            // Reached only when loading did not throw. The failure is recorded without an
            // exception, so it cannot end up in the handler below.
            ADD_FAILURE() << "loaded";
        } catch (const RecordError& e) {
            EXPECT_EQ(e.file, Path(c.file));
            const std::string prefix = Path(c.file) + ": " + c.message;
            // Only the start is compared, because a message may go on with details such as the
            // column of a syntax error. Taking more characters than the text has simply gives the
            // whole text, so a short message fails the check and does not throw.
            EXPECT_EQ(std::string(e.what()).substr(0, prefix.size()), prefix) << e.what();
        }
    }
}

}  // namespace
