// One level record: its star rules, what a result does to the stored best
// and the star total, and the ids, labels and unlock rule that follow from
// where the catalogue put it.
#include "framework/levels/LevelData.hpp"

#include <gtest/gtest.h>

#include <any>
#include <limits>
#include <string>
#include <vector>

#include "framework/core/EventDispatcher.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/ProgressionFixture.hpp"

namespace {

using Platform::LogLevel;
using Vantoril::DataStorage::GameData;
using Vantoril::GameCore::ServiceLocator;
using Vantoril::LevelSystem::LevelData;
using Vantoril::LevelSystem::LevelManager;
using Vantoril::Observer::EventDispatcher;
using Vantoril::Observer::EventListener;
using Vantoril::Observer::EventType;

// Flat indices 0 to 2 are the first chapter's levels and 3 to 4 the second's. Tutorials are not in
// that numbering and are reached through their chapter.
class LevelDataTest : public Testing::ProgressionTest {
protected:
    // Two chapters: two tutorials and three levels, then one tutorial and two levels.
    void SetUp() override {
        // Has to come first: it gives the test its own storage file and a fresh bus and registry,
        // which the catalogue and the listener below are then added to.
        ProgressionTest::SetUp();
        // The third number is the stars a chapter requires, so the second one stays locked below a
        // total of 5. The first requires 0.
        catalogue = Testing::MakeCatalogue({{2, 3}, {1, 2, 5}});
        catalogue->Initialize();
        // The registry gets a bare pointer while the fixture keeps ownership. IsCurrent depends on
        // this registration.
        ServiceLocator::Register<LevelManager>(catalogue.get());
        // The event carries the new total, not the gain. The any_cast needs exactly a std::int32_t
        // and throws for any other type, even a plain long.
        EventDispatcher::AddListener(
            EventType::StarChanged,
            EventListener(this, "stars", [this](EventType, const std::any& data) {
                starEvents.push_back(std::any_cast<std::int32_t>(data));
            }));
    }

    LevelData& Ordinary(int flatIndex) { return *catalogue->LevelData().at(flatIndex); }
    LevelData& Tutorial(int chapter, int i) {
        return *catalogue->ChapterData().at(chapter)->TutLevels().at(i);
    }

    std::unique_ptr<LevelManager> catalogue;
    std::vector<std::int32_t> starEvents;
};

TEST_F(LevelDataTest, StarsForTheTimeLeftWithTheDefaultThresholds) {
    LevelData::Authored authored;
    authored.id = "x";
    const LevelData level(authored);
    ASSERT_EQ(level.Time(), 30.0f);
    struct Case {
        float remaining;
        int stars;
    };
    // Each threshold belongs to the higher score: 15 seconds left still earn 3 stars, 14.9 earn 2.
    // Below the last threshold, 5, the score is 0, and a negative time is scored the same way.
    for (const Case c : {Case{30.0f, 3},
                         {15.0f, 3},
                         {14.9f, 2},
                         {10.0f, 2},
                         {9.99f, 1},
                         {5.0f, 1},
                         {4.99f, 0},
                         {0.0f, 0},
                         {-1.0f, 0}})
        EXPECT_EQ(level.CalcStar(c.remaining), c.stars) << "remaining " << c.remaining;
}

TEST_F(LevelDataTest, ANeverWonLevelHasNoStarsAndNothingStored) {
    const LevelData& level = Ordinary(1);
    EXPECT_EQ(level.Star(), 0);
    EXPECT_FALSE(level.WonOnce());
    EXPECT_FALSE(level.FullStar());
    EXPECT_FALSE(level.Hinted());
    // Asking for the stars must not create the entry, because the mere presence of the key is what
    // marks a level as won.
    EXPECT_FALSE(Stored("star_1"));
}

TEST_F(LevelDataTest, OnlyAnImprovementIsStoredAndPaidIntoTheTotalAndEachResultIsSaved) {
    LevelData& level = Ordinary(1);
    GameData::SetStar(4);
    // Drops whatever setting the total to 4 recorded, so only the gains below are compared.
    starEvents.clear();
    struct Step {
        int gained;
        int best;
        int total;
    };
    // Only the difference to the stored best is paid. From 4, a first result of 2 gives 6; 3 beats
    // 2 by one and gives 7; 1 and 0 beat nothing and leave 7.
    for (const Step s : {Step{2, 2, 6}, {3, 3, 7}, {1, 3, 7}, {0, 3, 7}}) {
        level.GainStar(s.gained);
        // Only the storage is reset, not the catalogue, so the reference to the level stays valid.
        Relaunch();  // only what was saved counts
        EXPECT_EQ(StoredInt("star_1"), s.best) << "after gaining " << s.gained;
        EXPECT_EQ(GameData::Star(), s.total) << "after gaining " << s.gained;
    }
    EXPECT_EQ(starEvents, (std::vector<std::int32_t>{6, 7})) << "the total changes only twice";
    EXPECT_TRUE(level.FullStar());
    EXPECT_EQ(level.Star(), 3);
}

TEST_F(LevelDataTest, WinningWithNoStarsMarksTheLevelWonAndOpensTheNext) {
    LevelData& level = Ordinary(1);
    ASSERT_FALSE(Ordinary(2).Unlocked());
    level.GainStar(0);
    // StoredInt answers -100 for a missing key, so 0 here proves that the result was written.
    EXPECT_EQ(StoredInt("star_1"), 0);
    EXPECT_TRUE(level.WonOnce());
    EXPECT_EQ(level.Star(), 0);
    // The unlock rule asks whether the level before was won, not how many stars it earned.
    EXPECT_TRUE(Ordinary(2).Unlocked());
    EXPECT_EQ(GameData::Star(), 0);
    EXPECT_TRUE(starEvents.empty());
}

TEST_F(LevelDataTest, ATutorialKeepsItsBestButNeverPaysIntoTheTotal) {
    LevelData& tutorial = Tutorial(1, 0);
    tutorial.GainStar(2);
    tutorial.GainStar(3);
    tutorial.GainStar(1);
    Relaunch();
    // The key is "star_" followed by the level's SaveId, which for a tutorial holds its chapter
    // and its negative index.
    EXPECT_EQ(StoredInt("star_tut_1_-2000"), 3);
    EXPECT_EQ(GameData::Star(), 0);
    EXPECT_TRUE(starEvents.empty());
}

TEST_F(LevelDataTest, AStarCountOutsideZeroToThreeIsRefused) {
    LevelData& level = Ordinary(0);
    // Such a count is dropped, not clamped: 4 does not become a best of 3, and neither the level's
    // entry nor the total changes.
    for (int stars : {-1, 4, 100}) level.GainStar(stars);
    EXPECT_FALSE(Stored("star_0"));
    EXPECT_EQ(GameData::Star(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Level c0l0 cannot gain 4 stars!!!"));
}

TEST_F(LevelDataTest, NumbersIdsAndLabelsOfOrdinaryAndTutorialLevels) {
    struct Expected {
        const LevelData* level;
        int index, localIndex;
        std::string saveId, analyticsId, label;
    };
    const std::string tutorialLabel = "关卡教程  ";
    // A tutorial's index is -1000 times the chapter's one-based number plus its position, and its
    // local index counts down from -1: the second one of chapter 0 has -1000 + 1 = -999 and -2.
    // Ordinary levels count on through all chapters while LocalIndex restarts in each. Analytics
    // ids add one to both the chapter and the index, so "tut_0_-999" is reported as "tut_1_-998".
    const std::vector<Expected> cases = {
        {&Tutorial(0, 0), -1000, -1, "tut_0_-1000", "tut_1_-999", tutorialLabel},
        {&Tutorial(0, 1), -999, -2, "tut_0_-999", "tut_1_-998", tutorialLabel},
        {&Tutorial(1, 0), -2000, -1, "tut_1_-2000", "tut_2_-1999", tutorialLabel},
        {&Ordinary(0), 0, 0, "0", "1", "关卡1"},
        {&Ordinary(2), 2, 2, "2", "3", "关卡3"},
        {&Ordinary(3), 3, 0, "3", "4", "关卡4"},  // first level of the second chapter
        {&Ordinary(4), 4, 1, "4", "5", "关卡5"},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.level->Id());
        EXPECT_EQ(e.level->Index(), e.index);
        EXPECT_EQ(e.level->LocalIndex(), e.localIndex);
        EXPECT_EQ(e.level->SaveId(), e.saveId);
        EXPECT_EQ(e.level->AnalyticsId(), e.analyticsId);
        EXPECT_EQ(e.level->DisplayLabel(), e.label);
    }
}

TEST_F(LevelDataTest, TheSecondTutorialOfTheThirdChapter) {
    // The chapters before have no tutorials, so the result shows that the index comes from the
    // chapter's number and not from a running count: -3000 for chapter 2, plus position 1, is
    // -2999.
    auto catalogue3 = Testing::MakeCatalogue({{0, 1}, {0, 1}, {2, 1}});
    catalogue3->Initialize();
    const LevelData& tutorial = *catalogue3->ChapterData()[2]->TutLevels()[1];
    EXPECT_EQ(tutorial.Index(), -2999);
    EXPECT_EQ(tutorial.LocalIndex(), -2);
    EXPECT_EQ(tutorial.SaveId(), "tut_2_-2999");
    EXPECT_EQ(tutorial.AnalyticsId(), "tut_3_-2998");
}

TEST_F(LevelDataTest, TutorialsChainIntoTheirChapterAndOrdinaryLevelsChainAcrossChapters) {
    EXPECT_EQ(Tutorial(0, 0).Previous(), nullptr);
    EXPECT_EQ(Tutorial(0, 0).Next(), &Tutorial(0, 1));
    EXPECT_EQ(Tutorial(0, 1).Previous(), &Tutorial(0, 0));
    EXPECT_EQ(Tutorial(0, 1).Next(), &Ordinary(0));
    EXPECT_EQ(Tutorial(1, 0).Previous(), nullptr);
    EXPECT_EQ(Tutorial(1, 0).Next(), &Ordinary(3));
    // The links are not symmetric. The last tutorial leads to its chapter's first ordinary level,
    // but that level's Previous skips tutorials and is the ordinary level before it, or null at
    // the very start.
    EXPECT_EQ(Ordinary(0).Previous(), nullptr);
    EXPECT_EQ(Ordinary(3).Previous(), &Ordinary(2)) << "across the chapter border";
    EXPECT_EQ(Ordinary(2).Next(), &Ordinary(3));
    EXPECT_EQ(Ordinary(4).Next(), nullptr);
    EXPECT_EQ(Ordinary(4).Chapter(), catalogue->ChapterData()[1]);
    EXPECT_EQ(Tutorial(1, 0).Chapter(), catalogue->ChapterData()[1]);
}

TEST_F(LevelDataTest, WinningTheLastLevelOfAChapterOpensTheNextChaptersFirstLevelOnly) {
    // Three wins with one star make a total of 3, short of the 5 the second chapter requires, so
    // its first level can only have opened through its predecessor.
    for (int i = 0; i < 3; ++i) Ordinary(i).GainStar(1);
    EXPECT_FALSE(catalogue->ChapterData()[1]->Unlocked());
    EXPECT_TRUE(Ordinary(3).Unlocked()) << "follows a won level";
    EXPECT_FALSE(Ordinary(4).Unlocked());
}

TEST_F(LevelDataTest, TheFirstLevelOfAnUnlockedChapterIsOpenWithoutItsPredecessor) {
    EXPECT_FALSE(Ordinary(3).Unlocked());
    // Opens the chapter directly, without the stars or any won level, which leaves the chapter as
    // the only reason for level 3 to open.
    catalogue->ChapterData()[1]->SetUnlocked(true);
    EXPECT_TRUE(Ordinary(3).Unlocked());
    EXPECT_FALSE(Ordinary(4).Unlocked()) << "only LocalIndex 0 opens with the chapter";
}

TEST_F(LevelDataTest, TheFirstTutorialIsAlwaysOpenAndEachFurtherOneOpensWithTheOneBefore) {
    catalogue->ChapterData()[1]->SetUnlocked(true);
    EXPECT_TRUE(Tutorial(0, 0).Unlocked());
    EXPECT_TRUE(Tutorial(1, 0).Unlocked()) << "no Previous, whatever its chapter";
    EXPECT_FALSE(Tutorial(0, 1).Unlocked()) << "an open chapter does not open it";
    // A win without stars is enough here too.
    Tutorial(0, 0).GainStar(0);
    EXPECT_TRUE(Tutorial(0, 1).Unlocked());
}

TEST_F(LevelDataTest, IsCurrentFollowsTheRegisteredCatalogue) {
    EXPECT_TRUE(Tutorial(0, 0).IsCurrent());
    EXPECT_FALSE(Ordinary(0).IsCurrent());
    // With no catalogue registered there is no current level to compare with, and the answer is
    // false rather than a failure.
    ServiceLocator::Clear();
    EXPECT_FALSE(Tutorial(0, 0).IsCurrent());
}

// The total comes from the save, which can hold anything.
TEST_F(LevelDataTest, AStarTotalAtItsLimitStaysThere) {
    // Adding 3 to kMax - 1 would overflow a signed integer, which is undefined behaviour. The
    // total stops at kMax instead, while the level's own best is still stored in full.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    GameData::SetStar(kMax - 1);
    Ordinary(1).GainStar(3);
    Relaunch();
    EXPECT_EQ(GameData::Star(), kMax);
    EXPECT_EQ(StoredInt("star_1"), 3);
    Ordinary(2).GainStar(2);
    EXPECT_EQ(GameData::Star(), kMax);
}

}  // namespace
