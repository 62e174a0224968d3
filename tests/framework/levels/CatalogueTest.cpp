// The catalogue at launch and while playing: which level is played next,
// what is stored for the next launch, and what unlocking a chapter does and
// reports.
#include "framework/levels/LevelManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/ProgressionFixture.hpp"

namespace {

using Vantoril::DataStorage::GameData;
using Vantoril::DataType::ParameterDictionary;
using Vantoril::GameCore::ServiceLocator;
using Vantoril::LevelSystem::ChapterData;
using Vantoril::LevelSystem::LevelData;
using Vantoril::LevelSystem::LevelManager;
using Vantoril::LevelSystem::ProgressReport;

class CatalogueTest : public Testing::ProgressionTest {
protected:
    // Three chapters: two tutorials and two levels; one tutorial and two
    // levels (5 stars); no tutorial and two levels (8 stars).
    void Launch() {
        // Each entry gives the tutorials, the ordinary levels and, from the second chapter on, the
        // stars needed.
        catalogue = Testing::MakeCatalogue({{2, 2}, {1, 2, 5}, {0, 2, 8}});
        catalogue->Initialize();
        // The locator holds a plain pointer, and assigning the new catalogue above destroyed the
        // old one, so the old entry is cleared before the new one goes in.
        ServiceLocator::Clear();
        ServiceLocator::Register<LevelManager>(catalogue.get());
    }
    void SetUp() override {
        // The base set-up has to come first, because launching already reads and writes the stored
        // data.
        ProgressionTest::SetUp();
        Launch();
    }

    ChapterData& Chapter(int i) { return *catalogue->ChapterData().at(i); }
    // Flat indices run across chapters and skip tutorials: 0 and 1 belong to the first chapter, 2
    // and 3 to the second, 4 and 5 to the third. A wrong index throws and fails the test.
    LevelData& Ordinary(int flatIndex) { return *catalogue->LevelData().at(flatIndex); }
    LevelData& Tutorial(int chapter, int i) { return *Chapter(chapter).TutLevels().at(i); }
    void WinAll(const std::vector<LevelData*>& levels) {
        for (LevelData* level : levels) level->GainStar(1);
    }

    std::unique_ptr<LevelManager> catalogue;
};

TEST_F(CatalogueTest, FirstLaunchPlaysTheFirstTutorialAndOpensOnlyTheFirstChapter) {
    EXPECT_EQ(catalogue->CurrentLevel(), &Tutorial(0, 0));
    EXPECT_EQ(catalogue->LevelData().size(), 6u) << "tutorials are not in the flat list";
    // Relaunching drops whatever was not saved, so the checks after it see only what really
    // reached storage.
    Relaunch();
    EXPECT_EQ(StoredInt("level"), 0) << "saved at launch";
    EXPECT_TRUE(Chapter(0).Unlocked());
    EXPECT_FALSE(Chapter(1).Unlocked());
    EXPECT_FALSE(Chapter(2).Unlocked());
}

TEST_F(CatalogueTest, ChaptersAreNumberedAndLinkedInOrder) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Chapter(i).Index(), i);
    EXPECT_EQ(Chapter(0).Previous(), nullptr);
    EXPECT_EQ(Chapter(0).Next(), &Chapter(1));
    EXPECT_EQ(Chapter(2).Previous(), &Chapter(1));
    EXPECT_EQ(Chapter(2).Next(), nullptr);
}

TEST_F(CatalogueTest, UnwonTutorialsArePlayedBeforeAnyOrdinaryLevelOfTheirChapter) {
    catalogue->SetCurrentLevel(&Ordinary(1));
    EXPECT_EQ(catalogue->CurrentLevel(), &Tutorial(0, 0));
    // Finishing with zero stars still counts as won, which is enough to move on to the next
    // tutorial.
    Tutorial(0, 0).GainStar(0);
    catalogue->SetCurrentLevel(&Ordinary(1));
    EXPECT_EQ(catalogue->CurrentLevel(), &Tutorial(0, 1));
    Tutorial(0, 1).GainStar(0);
    catalogue->SetCurrentLevel(&Ordinary(0));
    EXPECT_EQ(catalogue->CurrentLevel(), &Ordinary(0));

    // The request and the level played differ here: index 3 is stored while the tutorial is
    // played, so the wish is not lost when the game closes in between.
    catalogue->SetCurrentLevel(&Ordinary(3));  // second chapter, its tutorial unwon
    EXPECT_EQ(catalogue->CurrentLevel(), &Tutorial(1, 0));
    Relaunch();
    EXPECT_EQ(StoredInt("level"), 3) << "the level asked for is what is stored";
    catalogue->SetCurrentLevel(&Ordinary(4));  // third chapter has no tutorials
    EXPECT_EQ(catalogue->CurrentLevel(), &Ordinary(4));
}

TEST_F(CatalogueTest, TheStoredLevelIsClampedIntoTheListAndStoredBack) {
    struct Case {
        int stored;
        int played;
    };
    // The flat list has six levels, so valid indices are 0 to 5: -5 becomes 0, 99 becomes 5, and 4
    // and 5 stay as they are.
    for (const Case c : {Case{-5, 0}, {4, 4}, {5, 5}, {99, 5}}) {
        SCOPED_TRACE(c.stored);
        GameData::Set("level", c.stored);
        GameData::Save();
        Relaunch();
        Launch();
        // An unwon tutorial would be played in place of the ordinary level and hide the clamped
        // index, so the tutorials are won and the catalogue is launched once more. The third
        // chapter has none to win.
        WinAll(Chapter(0).TutLevels());
        WinAll(Chapter(1).TutLevels());
        Launch();
        EXPECT_EQ(catalogue->CurrentLevel(), &Ordinary(c.played));
        Relaunch();
        EXPECT_EQ(StoredInt("level"), c.played);
    }
}

TEST_F(CatalogueTest, ARelaunchDuringALaterChaptersTutorialsResumesThatChapter) {
    WinAll(Chapter(0).TutLevels());
    WinAll(catalogue->ChapterData()[0]->LevelData());
    // A tutorial has no flat index of its own, so its chapter's first ordinary level is stored for
    // it, here 2. At the next launch that index leads back to the unwon tutorial.
    catalogue->SetCurrentLevel(&Tutorial(1, 0));  // "next" from the last level of chapter 0
    EXPECT_EQ(catalogue->CurrentLevel(), &Tutorial(1, 0));
    Relaunch();
    EXPECT_EQ(StoredInt("level"), 2) << "the chapter's first ordinary level, not 0";
    Launch();
    EXPECT_EQ(catalogue->CurrentLevel(), &Tutorial(1, 0));
}

TEST_F(CatalogueTest, CompletedLevelsCountOrdinaryLevelsOnly) {
    WinAll(Chapter(0).TutLevels());
    EXPECT_EQ(catalogue->CompletedLevelCount(), 0);
    Ordinary(0).GainStar(0);
    // One level is won in each of the first two chapters, which gives 2 in total and 1, 1 and 0 by
    // chapter. The tutorials won above add nothing.
    Ordinary(3).GainStar(2);
    EXPECT_EQ(catalogue->CompletedLevelCount(), 2);
    EXPECT_EQ(Chapter(0).CompletedLevelCount(), 1);
    EXPECT_EQ(Chapter(1).CompletedLevelCount(), 1);
    EXPECT_EQ(Chapter(2).CompletedLevelCount(), 0);
}

TEST_F(CatalogueTest, NextTutIsTheFirstUnwonTutorialInOrder) {
    EXPECT_EQ(Chapter(0).NextTut(), &Tutorial(0, 0));
    // The search goes by list order and not by the latest win, so the first tutorial is still the
    // next one.
    Tutorial(0, 1).GainStar(0);  // won out of order
    EXPECT_EQ(Chapter(0).NextTut(), &Tutorial(0, 0));
    Tutorial(0, 0).GainStar(0);
    EXPECT_EQ(Chapter(0).NextTut(), nullptr);
    EXPECT_EQ(Chapter(2).NextTut(), nullptr);
}

TEST_F(CatalogueTest, AChapterIsUnlockableWithEnoughStars) {
    GameData::SetStar(4);
    EXPECT_FALSE(Chapter(1).Unlockable());
    // Reaching the price exactly is enough: 5 stars open the chapter that costs 5, while the one
    // at 8 stays shut.
    GameData::SetStar(5);
    EXPECT_TRUE(Chapter(1).Unlockable());
    EXPECT_FALSE(Chapter(2).Unlockable());
}

TEST_F(CatalogueTest, SettingUnlockedWritesMemoryOnly) {
    Chapter(1).SetUnlocked(true);
    EXPECT_TRUE(Chapter(1).Unlocked());
    // Setting the flag does not save it, so the relaunch brings back the stored value. Unlocking
    // through Unlock does save, as the next test shows.
    Relaunch();
    EXPECT_FALSE(Chapter(1).Unlocked());
}

TEST_F(CatalogueTest, UnlockingAChapterSavesRaisesAndReportsHowItWasUnlocked) {
    struct Case {
        const char* name;
        bool ads;
        bool secondChapterComplete;
        ParameterDictionary expected;
    };
    // The chapter has index 2 and is reported as "3", a text, while the counts are numbers. Two
    // levels of the first chapter and one of the second are always won, making 3, and the first
    // case wins a fourth. That fourth win completes the previous chapter and turns "early" into
    // "linear". An advertisement consumes 0 stars in place of the price of 8.
    const std::vector<Case> cases = {
        {"stars after the previous chapter",
         false,
         true,
         {{"chapter_number", "3"},
          {"type of unlock", "star"},
          {"stars_consumed", 8},
          {"stars_remaining", 2},
          {"number_levels_completed", 4},
          {"type", "linear"}}},
        {"an advertisement before it",
         true,
         false,
         {{"chapter_number", "3"},
          {"type of unlock", "watching ads"},
          {"stars_consumed", 0},
          {"stars_remaining", 2},
          {"number_levels_completed", 3},
          {"type", "early"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wins and unlocks from the previous case would change the counts and the type, so storage
        // is emptied and saved before launching again.
        GameData::Storage().Clear();
        GameData::Save();
        reports.clear();
        Launch();
        WinAll(catalogue->ChapterData()[0]->LevelData());
        Ordinary(2).GainStar(0);
        if (c.secondChapterComplete) Ordinary(3).GainStar(0);
        // Unlock does not take the price off itself: the total set here is reported unchanged as
        // the stars remaining.
        GameData::SetStar(2);  // what is left after paying
        int raised = 0;
        Chapter(2).OnUnlocked += Platform::Listener<>(this, "raised", [&raised] { ++raised; });

        Chapter(2).Unlock(c.ads);

        EXPECT_EQ(raised, 1);
        Relaunch();
        EXPECT_TRUE(Chapter(2).Unlocked()) << "saved";
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].report, ProgressReport::ChapterUnlocked);
        EXPECT_EQ(reports[0].parameters, c.expected);
    }
}

TEST_F(CatalogueTest, TheFirstChapterUnlocksLinearly) {
    // No level has been won, yet the type is linear, because the first chapter has no previous one
    // that could be incomplete.
    Chapter(0).Unlock(false);
    ASSERT_EQ(reports.size(), 1u);
    const auto* type = reports[0].parameters.TryGet("type");
    // The lookup gives a null pointer for an absent key, so the test stops here before reading
    // through it.
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(std::get<std::string>(*type), "linear");
}

TEST_F(CatalogueTest, ACatalogueWithoutLevelsInitialisesWithoutPlayingAnything) {
    // One chapter with neither tutorials nor levels. Initialising must get through it, leaving no
    // current level and an error in the log.
    auto empty = Testing::MakeCatalogue({{0, 0}});
    empty->Initialize();
    EXPECT_EQ(empty->CurrentLevel(), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "The level catalogue has no levels!!!"));
}

}  // namespace
