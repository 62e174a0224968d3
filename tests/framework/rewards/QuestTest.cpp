// Quests counted from the event bus, their stored progress, and the list of
// active quests that moves on as rewards are collected.
#include "framework/rewards/Quest.hpp"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>

#include "RewardSupport.hpp"
#include "framework/core/EventDispatcher.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/ProgressionFixture.hpp"
#include "framework/rewards/QuestManager.hpp"

namespace {

using Platform::LogLevel;
using RewardTests::CountingReward;
using Vantoril::DataStorage::GameData;
using Vantoril::Observer::EventDispatcher;
using Vantoril::Observer::EventType;
using Vantoril::QuestSystem::Quest;
using Vantoril::QuestSystem::QuestCompareType;
using Vantoril::QuestSystem::QuestData;
using Vantoril::QuestSystem::QuestDescription;
using Vantoril::QuestSystem::QuestManager;

// Quests count the amounts sent with one event and clear on another, so the tests drive them
// through EventDispatcher and then read their counters, log lines and stored data. The quests of a
// test share one prize, whose list records each payout. The last tests give three quests to a
// QuestManager with two active places. Begin has to run before events are sent, since the active
// quests listen only from then on, and Load follows Wakeup because waking a quest sets its
// progress back to zero.
constexpr EventType kProgress = EventType::GoldChanged;
constexpr EventType kReset = EventType::DiamondChanged;

class QuestTest : public Testing::ProgressionTest {
protected:
    // The id is also the key the quest is stored under in GameData, so two quests with one id
    // would share their progress. The required count is both the goal and the number shown in the
    // description. Collecting pays 5 through prize.
    std::unique_ptr<Quest> MakeQuest(std::string id, QuestCompareType compare, int required) {
        Quest::Authored authored;
        authored.id = std::move(id);
        authored.questDescription = QuestDescription("Collect {0} coin", "Collect {0} coins");
        authored.progressEvent = kProgress;
        authored.questCompareType = compare;
        authored.required = required;
        authored.resetEvent = kReset;
        authored.reward = Vantoril::Rewards::Reward(prize, 5);
        return std::make_unique<Quest>(std::move(authored));
    }
    // The parameter type matters: a quest accepts only a 32-bit integer as payload, and anything
    // else is logged and not counted.
    static void Send(EventType type, std::int32_t amount) {
        EventDispatcher::Dispatch(type, amount);
    }

    std::shared_ptr<CountingReward> prize = std::make_shared<CountingReward>("prize");
};

TEST_F(QuestTest, AnAccumulatingQuestCompletesOnItsGoalLogsAndStopsListening) {
    auto quest = MakeQuest("coins", QuestCompareType::Accumulate, 3);
    int changes = 0;
    int completions = 0;
    quest->OnProgressChanged += Platform::Listener<Quest&>(this, "p", [&](Quest&) { ++changes; });
    quest->OnCompleted += Platform::Listener<Quest&>(this, "c", [&](Quest&) { ++completions; });
    quest->Listen();
    // Three steps of 1 reach the goal of 3: each raises a progress change, and only the last
    // raises completion.
    for (int i = 0; i < 3; ++i) Send(kProgress, 1);
    EXPECT_TRUE(quest->Completed());
    EXPECT_EQ(quest->Current(), 3);
    EXPECT_EQ(quest->Progress(), 1.0f);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(completions, 1);
    const auto lines = log.Texts(LogLevel::Info);
    // Guards the index below, because size() - 2 on an unsigned size would wrap round for fewer
    // than two lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Collect 3 coins:3/3");
    EXPECT_EQ(lines.back(), "Collect 3 coins:True");
    // Completion drops both subscriptions, the reset event as well as the progress event.
    EXPECT_FALSE(quest->Listening());
    EXPECT_EQ(EventDispatcher::ListenerCount(kProgress), 0u);
    EXPECT_EQ(EventDispatcher::ListenerCount(kReset), 0u);
}

TEST_F(QuestTest, AnExactValueQuestNeedsTheValueItself) {
    auto quest = MakeQuest("level", QuestCompareType::ExactValue, 5);
    quest->Listen();
    // An exact quest takes the amount as its new value and does not add it up: 7 and then 5 leaves
    // 5, not 12. Progress for 7 of 5 would be 1.4 and is held at 1.
    Send(kProgress, 7);
    EXPECT_EQ(quest->Current(), 7);
    EXPECT_FALSE(quest->Completed()) << "7 is not 5";
    EXPECT_EQ(quest->Progress(), 1.0f) << "clamped";
    Send(kProgress, 5);
    EXPECT_TRUE(quest->Completed());
}

TEST_F(QuestTest, AResetClearsProgressButNotACompletedQuest) {
    auto quest = MakeQuest("coins", QuestCompareType::Accumulate, 3);
    quest->Listen();
    Send(kProgress, 2);
    Send(kReset, 0);
    EXPECT_EQ(quest->Current(), 0);
    // After the reset the count starts from 0, so 4 is the whole total. It passes the goal of 3
    // and is kept as 4, not cut down to the goal.
    Send(kProgress, 4);
    ASSERT_TRUE(quest->Completed());
    // The count must stay at 4: a reset taken now would make it 0, and one more progress event
    // would make it 5.
    quest->Listen();  // even if someone listens again
    Send(kReset, 0);
    Send(kProgress, 1);
    EXPECT_EQ(quest->Current(), 4);
}

TEST_F(QuestTest, APayloadThatIsNotAnInt32IsLoggedAndIgnored) {
    auto quest = MakeQuest("coins", QuestCompareType::Accumulate, 3);
    quest->Listen();
    // A double and then an event with no payload at all; neither may change the count.
    EventDispatcher::Dispatch(kProgress, std::any(2.5));
    EventDispatcher::Dispatch(kProgress);
    EXPECT_EQ(quest->Current(), 0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Quest coins expects a 32-bit integer with event 1!!!"));
}

TEST_F(QuestTest, TheRewardIsGivenOnceAndOnlyWhenCompleted) {
    auto quest = MakeQuest("coins", QuestCompareType::Accumulate, 2);
    int bonuses = 0;
    quest->OnBonusReceived += Platform::Listener<Quest&>(this, "b", [&](Quest&) { ++bonuses; });
    quest->Listen();
    // Called before the goal is reached, so it pays nothing and does not mark the quest as
    // collected.
    quest->GetReward();
    Send(kProgress, 2);
    quest->GetReward();
    quest->GetReward();
    EXPECT_EQ(prize->given, std::vector<std::int32_t>{5});
    EXPECT_TRUE(quest->Collected());
    EXPECT_EQ(bonuses, 1);
}

TEST_F(QuestTest, ProgressIsKeptUnderTheQuestIdAcrossSaves) {
    auto quest = MakeQuest("coins", QuestCompareType::Accumulate, 3);
    quest->Load();
    EXPECT_EQ(quest->Current(), 0) << "nothing stored leaves the fields";
    quest->Listen();
    Send(kProgress, 2);
    // Saving takes two steps: the quest writes its state into GameData, and GameData::Save makes
    // that outlast the relaunch.
    quest->Save();
    GameData::Save();
    Relaunch();
    EXPECT_EQ(GameData::Get<QuestData>("coins", {}), (QuestData{2, false}));
    auto again = MakeQuest("coins", QuestCompareType::Accumulate, 3);
    again->Load();
    EXPECT_EQ(again->Current(), 2);
    // Waking clears the loaded 2, so a Wakeup after Load would lose the player's progress.
    again->Wakeup();
    EXPECT_EQ(again->Current(), 0);
}

TEST_F(QuestTest, ADestroyedQuestLeavesTheBus) {
    auto quest = MakeQuest("coins", QuestCompareType::Accumulate, 3);
    quest->Listen();
    // The destructor has to unsubscribe; otherwise the event sent below would reach a quest that
    // no longer exists.
    quest.reset();
    EXPECT_EQ(EventDispatcher::ListenerCount(kProgress), 0u);
    Send(kProgress, 1);
}

TEST_F(QuestTest, AnUnknownCompareTypeIsRaisedToTheCaller) {
    // The bad value is accepted when the quest is built and raises only when Completed has to
    // compare.
    auto quest = MakeQuest("odd", static_cast<QuestCompareType>(7), 1);
    EXPECT_THROW(static_cast<void>(quest->Completed()), std::logic_error);
}

TEST_F(QuestTest, TheDescriptionIsSingularBelowTwo) {
    const QuestDescription text("Win {0} level", "Win {0} levels");
    // Zero takes the singular form too: the plural starts at 2.
    EXPECT_EQ(text.Format(0), "Win 0 level");
    EXPECT_EQ(text.Format(1), "Win 1 level");
    EXPECT_EQ(text.Format(2), "Win 2 levels");
}

TEST_F(QuestTest, CollectingAnActiveQuestBringsInTheNextUncollectedOne) {
    std::vector<std::unique_ptr<Quest>> quests;
    for (const char* id : {"A", "B", "C"})
        quests.push_back(MakeQuest(id, QuestCompareType::Accumulate, 1));
    QuestManager manager(2, std::move(quests));
    int changes = 0;
    manager.OnTopQuestsChanged += Platform::Listener<>(this, "top", [&] { ++changes; });
    // The quests were moved into the manager, so the test reaches them through its list, which
    // keeps the order A, B, C.
    Quest& a = *manager.Quests()[0];
    Quest& b = *manager.Quests()[1];
    Quest& c = *manager.Quests()[2];
    manager.Wakeup();
    manager.Begin();
    EXPECT_EQ(manager.TopQuest(), (std::vector<Quest*>{&a, &b}));
    EXPECT_TRUE(a.Listening());
    EXPECT_FALSE(c.Listening());

    Send(kProgress, 1);  // completes A and B
    // A leaves the active list and C takes the free place at the end. B stays although it is
    // complete, because only collecting removes a quest.
    a.GetReward();
    EXPECT_EQ(manager.TopQuest(), (std::vector<Quest*>{&b, &c}));
    EXPECT_TRUE(c.Listening());
    EXPECT_FALSE(b.Listening()) << "completed quests do not listen again";
    EXPECT_EQ(changes, 2);
    a.GetReward();  // no longer active
    EXPECT_EQ(changes, 2);
}

TEST_F(QuestTest, CollectedQuestsStayOutOfTheActiveListAfterALoad) {
    {
        std::vector<std::unique_ptr<Quest>> quests;
        for (const char* id : {"A", "B", "C"})
            quests.push_back(MakeQuest(id, QuestCompareType::Accumulate, 1));
        QuestManager manager(2, std::move(quests));
        manager.Begin();
        // Completes A and B. C is not active yet and does not hear the event.
        Send(kProgress, 1);
        manager.Quests()[0]->GetReward();
        manager.Save();
        GameData::Save();
    }
    // The inner block has ended by now, so the first manager and its quests are gone before the
    // new run starts.
    Relaunch();
    std::vector<std::unique_ptr<Quest>> quests;
    for (const char* id : {"A", "B", "C"})
        quests.push_back(MakeQuest(id, QuestCompareType::Accumulate, 1));
    QuestManager manager(2, std::move(quests));
    manager.Wakeup();
    manager.Load();
    manager.Begin();
    ASSERT_EQ(manager.TopQuest().size(), 2u);
    // B was completed but not collected, so it still holds a place, now the first; C moves up into
    // the second.
    EXPECT_EQ(manager.TopQuest()[0]->Id(), "B");
    EXPECT_TRUE(manager.TopQuest()[0]->Completed());
    EXPECT_EQ(manager.TopQuest()[1]->Id(), "C");
}

}  // namespace
