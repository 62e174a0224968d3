// The skin list read from its record files: the shipped list, and the
// message each kind of broken list gives.
#include "framework/skins/SkinListLoader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "framework/levels/ProgressionFixture.hpp"
#include "framework/levels/RecordError.hpp"

namespace {

using Vantoril::Records::RecordError;
using Vantoril::Records::RecordFiles;
using Vantoril::SkinSystem::SkinListLoader;
using Files = std::map<std::string, std::string>;

// Loads skin lists through SkinListLoader, first the real asset folder and then broken lists
// written to a scratch folder. A list file only names skin records, and each record is a file of
// its own, so an error has to say which file and which field it is about. Path and Write share one
// root, which lets the expected messages start with the full file name.
class SkinListLoaderTest : public Testing::ProgressionTest {
protected:
    std::filesystem::path Root() const { return scratch.Path() / "assets"; }
    std::string Path(const std::string& name) const { return (Root() / name).string(); }
    // The map is the whole asset folder for a case: the old folder is removed first so that no
    // record from an earlier case can be found. Removing a folder that does not exist yet is not
    // an error, so the first call works too.
    void Write(const Files& files) const {
        std::filesystem::remove_all(Root());
        for (const auto& [name, text] : files) {
            const auto path = Root() / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << text;
        }
    }
};

TEST_F(SkinListLoaderTest, TheShippedListHasTheDefaultTheFeaturedSkinAndTwoMore) {
    const auto manager = SkinListLoader::Load(RecordFiles(LURKWOOD_ASSET_DIR));
    manager->Initialize();
    ASSERT_EQ(manager->Skins().size(), 4u);
    // Nothing is stored in a fresh run, so the current skin falls back to the one marked as
    // default.
    EXPECT_EQ(manager->CurrentSkinData(), manager->Find("normal"));
    EXPECT_TRUE(manager->Find("normal")->IsDefault());
    ASSERT_NE(manager->Find("mirel"), nullptr);
    EXPECT_EQ(manager->Find("mirel")->Name(), "Mirel");
    EXPECT_FALSE(manager->Find("mirel")->Unlocked());
    EXPECT_EQ(manager->Find("mirel")->Icon(), "icons/skin_mirel");
}

// Straight-line distance in red, green and blue; alpha is left out. Pure red and pure blue are
// about 1.41 apart, and a difference of 0.2 in all three channels gives about 0.35.
float Distance(const Platform::Color& a, const Platform::Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

// A player tells the skins apart by the clothes: on the player and on the
// pursuers, every two skins differ plainly in the top and in the trousers.
TEST_F(SkinListLoaderTest, EveryShippedSkinDressesPlayerAndPursuersInColoursOfItsOwn) {
    const auto manager = SkinListLoader::Load(RecordFiles(LURKWOOD_ASSET_DIR));
    const auto& skins = manager->Skins();
    // Checked in a loop of its own so that every skin without colours is named once, before the
    // pairs are compared.
    for (const auto& skin : skins) {
        EXPECT_TRUE(skin->PlayerColors().has_value()) << skin->ID();
        EXPECT_TRUE(skin->PursuerColors().has_value()) << skin->ID();
    }
    // Starting j after i visits each pair once and never compares a skin with itself; four skins
    // make six pairs.
    for (std::size_t i = 0; i < skins.size(); ++i)
        for (std::size_t j = i + 1; j < skins.size(); ++j) {
            SCOPED_TRACE(skins[i]->ID() + " and " + skins[j]->ID());
            const auto& a = skins[i];
            const auto& b = skins[j];
            // Reading an empty optional would be undefined behaviour. The loop above has already
            // failed the test for such a skin, so the pair can be skipped.
            if (!a->PlayerColors() || !b->PlayerColors() || !a->PursuerColors() ||
                !b->PursuerColors())
                continue;
            // The player's top has the stricter limit, 0.3 against 0.2 for the other two
            // comparisons.
            EXPECT_GT(Distance(a->PlayerColors()->topColor, b->PlayerColors()->topColor), 0.3f);
            EXPECT_GT(Distance(a->PlayerColors()->bottomColor, b->PlayerColors()->bottomColor),
                      0.2f);
            EXPECT_GT(Distance(a->PursuerColors()->topColor, b->PursuerColors()->topColor), 0.2f);
        }
}

TEST_F(SkinListLoaderTest, ABrokenListIsReportedWithItsFileAndField) {
    // Two complete records, one default and one not, so that a case using them fails for the
    // reason it is named after and not because of the record.
    const std::string normal = R"({"id": "normal", "name": "Normal", "isDefault": true})";
    const std::string mirel = R"({"id": "mirel", "name": "Mirel"})";
    // A message that ends in a space is only the beginning of the expected text; any other must
    // match in full.
    struct Case {
        const char* name;
        Files files;
        std::string where;
        std::string message;
    };
    // Rules about the list as a whole, such as the number of defaults or a record listed twice,
    // blame SkinList.json, while a bad field blames the record's own file. When two records share
    // an id, the later one is blamed and the earlier one named. Each case breaks one rule only:
    // the two defaults have different ids, and the copy with the repeated id is not a default. A
    // missing file is reported under its own path, followed by the list field that named it.
    const std::vector<Case> cases = {
        {"no default",
         {{"skins/SkinList.json", R"({"skinData": ["skins/Mirel"]})"}, {"skins/Mirel.json", mirel}},
         "skins/SkinList.json",
         "no skin is marked \"isDefault\": the current skin falls back to it"},
        {"two defaults",
         {{"skins/SkinList.json", R"({"skinData": ["skins/Normal", "skins/Other"]})"},
          {"skins/Normal.json", normal},
          {"skins/Other.json", R"({"id": "other", "name": "Other", "isDefault": true})"}},
         "skins/SkinList.json",
         "more than one skin is marked \"isDefault\": 'skins/Normal' and 'skins/Other'"},
        {"one id twice",
         {{"skins/SkinList.json", R"({"skinData": ["skins/Normal", "skins/Copy"]})"},
          {"skins/Normal.json", normal},
          {"skins/Copy.json", R"({"id": "normal", "name": "Copy"})"}},
         "skins/Copy.json",
         "field 'id': the skin record 'skins/Normal' already has the id \"normal\""},
        {"listed twice",
         {{"skins/SkinList.json", R"({"skinData": ["skins/Normal", "skins/Normal"]})"},
          {"skins/Normal.json", normal}},
         "skins/SkinList.json",
         "field 'skinData[1]': skin record 'skins/Normal' is already listed at skinData[0]"},
        {"missing name",
         {{"skins/SkinList.json", R"({"skinData": ["skins/Normal"]})"},
          {"skins/Normal.json", R"({"id": "normal", "isDefault": true})"}},
         "skins/Normal.json",
         "field 'name': missing required field"},
        {"wrong type",
         {{"skins/SkinList.json", R"({"skinData": ["skins/Normal"]})"},
          {"skins/Normal.json", R"({"id": "normal", "name": "N", "isDefault": "yes"})"}},
         "skins/Normal.json",
         "field 'isDefault': expected true or false, got \"yes\""},
        {"colour slot missing",
         {{"skins/SkinList.json", R"({"skinData": ["skins/Normal"]})"},
          {"skins/Normal.json", R"({"id": "normal", "name": "N", "isDefault": true,
             "playerColors": {"skinColor": [1, 1, 1], "topColor": [1, 0, 0],
                              "bottomColor": [0, 0, 1], "shoeColor": [0, 0, 0],
                              "hairColor": [0, 0, 0]}})"}},
         "skins/Normal.json",
         "field 'playerColors.accentColor': missing required field"},
        {"colour not a colour",
         {{"skins/SkinList.json", R"({"skinData": ["skins/Normal"]})"},
          {"skins/Normal.json", R"({"id": "normal", "name": "N", "isDefault": true,
             "pursuerColors": {"skinColor": [1, 1, 1], "topColor": "red",
                               "bottomColor": [0, 0, 1], "shoeColor": [0, 0, 0],
                               "hairColor": [0, 0, 0], "accentColor": [0, 0, 0]}})"}},
         "skins/Normal.json",
         "field 'pursuerColors.topColor': "},
        {"missing file",
         {{"skins/SkinList.json", R"({"skinData": ["skins/Gone"]})"}},
         "skins/Gone.json",
         "no such record file (named by " + Path("skins/SkinList.json") + " field 'skinData[0]')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.files);
        try {
            // RecordFiles is made anew for each case, after Write has replaced the folder.
            SkinListLoader::Load(RecordFiles(Root()));
            // Reached only when a broken list loads without an error; the loop then goes on to the
            // next case.
            ADD_FAILURE() << "loaded";
        } catch (const RecordError& e) {
            // A conversion's own wording follows the field's name.
            const std::string what = e.what();
            const std::string expected = Path(c.where) + ": " + c.message;
            // Only the case with "red" as a colour ends in a space, so there the rest of the
            // message is left open. The call to back() needs a message that is not empty, which
            // holds for each case above.
            if (c.message.back() == ' ')
                EXPECT_EQ(what.substr(0, expected.size()), expected) << what;
            else
                EXPECT_EQ(what, expected);
        }
    }
}

}  // namespace
