// Skin records and the current skin: what a fresh install wears, unlocking
// and applying, and a stored choice that names no skin.
#include "framework/skins/SkinData.hpp"

#include <gtest/gtest.h>

#include "SkinFixture.hpp"
#include "framework/data/GameData.hpp"

namespace {

using Vantoril::DataStorage::GameData;
using Vantoril::DataType::ParameterDictionary;
using Vantoril::LevelSystem::ProgressReport;
using Vantoril::SkinSystem::SkinData;
using SkinListener = Platform::Listener<SkinData&>;

// Follows the current skin as skins are unlocked and put on, and compares what the manager reports
// with what GameData holds. The fixture listens to OnSkinChanged and keeps each announced skin in
// changes, in order. A skin has to be unlocked before Apply has an effect, and a relaunch shows
// whether a step was really saved.
class SkinDataTest : public Testing::SkinTest {
protected:
    void SetUp() override {
        // Has to come first: the base creates the manager that the next line subscribes to.
        SkinTest::SetUp();
        manager->OnSkinChanged +=
            SkinListener(this, "changed", [this](SkinData& skin) { changes.push_back(&skin); });
    }
    std::vector<SkinData*> changes;
};

TEST_F(SkinDataTest, AFreshInstallWearsTheDefaultSkinUnlockedWithoutStoringIt) {
    EXPECT_EQ(manager->CurrentSkinData(), &Normal());
    EXPECT_TRUE(Normal().Unlocked());
    EXPECT_TRUE(Normal().IsCurrent());
    EXPECT_FALSE(Mirel().Unlocked());
    EXPECT_FALSE(Mirel().IsCurrent());
    EXPECT_FALSE(Stored("skin_unlock_normal"));
    EXPECT_FALSE(Stored("cur_skin"));
    EXPECT_EQ(Mirel().SkinDataManager(), manager.get());
}

TEST_F(SkinDataTest, UnlockingStoresReportsSavesAndRaisesOnce) {
    // Set before the unlock because the report names the level being played; the entry at index 2
    // is level number 3.
    catalogue->SetCurrentLevel(catalogue->LevelData()[2]);
    int raised = 0;
    Mirel().OnUnlocked += SkinListener(this, "unlocked", [&raised](SkinData&) { ++raised; });
    Mirel().Unlock();
    Mirel().Unlock();
    Normal().Unlock();  // unlocked by default
    EXPECT_EQ(raised, 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].report, ProgressReport::SkinUnlocked);
    EXPECT_EQ(reports[0].parameters,
              (ParameterDictionary{{"name", "Mirel"}, {"level_number", "3"}}));
    // The test never calls GameData::Save itself, so Mirel is still unlocked afterwards only
    // because Unlock saved it.
    Relaunch();
    EXPECT_TRUE(Mirel().Unlocked());
    EXPECT_FALSE(Stored("skin_unlock_normal"));
    EXPECT_TRUE(changes.empty()) << "unlocking does not put it on";
}

TEST_F(SkinDataTest, OnlyAnUnlockedSkinThatIsNotCurrentIsPutOn) {
    Mirel().Apply();
    EXPECT_TRUE(changes.empty()) << "locked";
    EXPECT_EQ(manager->CurrentSkinData(), &Normal());
    Normal().Apply();
    EXPECT_TRUE(changes.empty()) << "already current";
    EXPECT_FALSE(Stored("cur_skin"));

    Mirel().Unlock();
    Mirel().Apply();
    EXPECT_EQ(changes, std::vector<SkinData*>{&Mirel()});
    Relaunch();
    EXPECT_EQ(manager->CurrentSkinData(), &Mirel()) << "saved";
    EXPECT_TRUE(Mirel().IsCurrent());
    EXPECT_FALSE(Normal().IsCurrent());

    Normal().Apply();
    EXPECT_EQ(changes, (std::vector<SkinData*>{&Mirel(), &Normal()}));
}

TEST_F(SkinDataTest, InitialisingTheListAgainDoesNotApplyTwice) {
    // The fixture has already initialised this list. A second subscription by the manager would
    // announce the skin twice, making changes hold two entries.
    manager->Initialize();
    Ranger().Unlock();
    int selected = 0;
    Ranger().OnSelected += SkinListener(this, "selected", [&selected](SkinData&) { ++selected; });
    Ranger().Apply();
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(Ranger().OnSelected.Count(), 2u) << "the manager once, the test once";
}

TEST_F(SkinDataTest, AStoredChoiceThatNamesNoSkinLeavesNoCurrentSkin) {
    GameData::Set("cur_skin", std::string("retired"));
    // The default skin stands in only when nothing is stored; an unknown id gives null, so callers
    // have to check for it.
    EXPECT_EQ(manager->CurrentSkinData(), nullptr);
    EXPECT_FALSE(Normal().IsCurrent());
    // Normal is unlocked by default and is not current now, so Apply goes through, though it did
    // nothing while Normal was being worn.
    Normal().Apply();
    EXPECT_EQ(changes, std::vector<SkinData*>{&Normal()}) << "the way back to a real skin";
}

}  // namespace
