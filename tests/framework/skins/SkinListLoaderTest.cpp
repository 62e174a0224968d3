// The skin list read from its record files: the shipped list, and the
// message each kind of broken list gives.
#include "framework/skins/SkinListLoader.hpp"

#include <gtest/gtest.h>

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

class SkinListLoaderTest : public Testing::ProgressionTest {
protected:
    std::filesystem::path Root() const { return scratch.Path() / "assets"; }
    std::string Path(const std::string& name) const { return (Root() / name).string(); }
    void Write(const Files& files) const {
        std::filesystem::remove_all(Root());
        for (const auto& [name, text] : files) {
            const auto path = Root() / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << text;
        }
    }
};

TEST_F(SkinListLoaderTest, TheShippedListHasTheDefaultTheFeaturedSkinAndAThird) {
    const auto manager = SkinListLoader::Load(RecordFiles(LURKWOOD_ASSET_DIR));
    manager->Initialize();
    ASSERT_EQ(manager->Skins().size(), 3u);
    EXPECT_EQ(manager->CurrentSkinData(), manager->Find("normal"));
    EXPECT_TRUE(manager->Find("normal")->IsDefault());
    ASSERT_NE(manager->Find("mirel"), nullptr);
    EXPECT_EQ(manager->Find("mirel")->Name(), "Mirel");
    EXPECT_FALSE(manager->Find("mirel")->Unlocked());
    EXPECT_EQ(manager->Find("mirel")->Icon(), "icons/skin_mirel");
}

TEST_F(SkinListLoaderTest, ABrokenListIsReportedWithItsFileAndField) {
    const std::string normal = R"({"id": "normal", "name": "Normal", "isDefault": true})";
    const std::string mirel = R"({"id": "mirel", "name": "Mirel"})";
    struct Case {
        const char* name;
        Files files;
        std::string where;
        std::string message;
    };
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
        {"missing file",
         {{"skins/SkinList.json", R"({"skinData": ["skins/Gone"]})"}},
         "skins/Gone.json",
         "no such record file (named by " + Path("skins/SkinList.json") + " field 'skinData[0]')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.files);
        try {
            SkinListLoader::Load(RecordFiles(Root()));
            ADD_FAILURE() << "loaded";
        } catch (const RecordError& e) {
            EXPECT_EQ(std::string(e.what()), Path(c.where) + ": " + c.message);
        }
    }
}

}  // namespace
