// The in-level interface root over a stand-in level: which controls show
// through a level's phases, what the Done press does, and how a level's end
// is answered.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "framework/ads/Ads.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/core/Timer.hpp"
#include "framework/levels/LevelData.hpp"
#include "framework/levels/ProgressionFixture.hpp"
#include "game/ui/InputJoystick.hpp"
#include "game/ui/UIController.hpp"
#include "game/views/ILevel.hpp"
#include "game/views/Level.hpp"
#include "platform/input/Input.hpp"
#include "platform/scene/GameObject.hpp"

namespace GameUiTests {
namespace {

using Lurkwood::UI::LevelResult;
using Lurkwood::UI::UIController;
using Lurkwood::Views::GameState;
using Vantoril::GameCore::ServiceLocator;
using Vantoril::GameCore::Timer;
using Vantoril::LevelSystem::LevelData;

// Only what the interface asks of a level; it counts ForceTimeUp calls.
class StubLevel final : public Lurkwood::Views::ILevel {
public:
    // With `countdown` false the timer stays null, and `PlayerTimer()` hands that null to the
    // interface. With it true the constructor reads `record->Time()`, so the record must be
    // non-null.
    StubLevel(LevelData* record, bool countdown) : record(record) {
        if (countdown) timer = std::make_unique<Timer>(record->Time(), [] {});
    }
    void Initialize() override {}
    void CleanUp() override {}
    LevelData* GetLevelData() const override { return record; }
    void SetLevelData(LevelData* data) override { record = data; }
    Timer* PlayerTimer() const override { return timer.get(); }
    float StartTime() const override { return 0; }
    GameState State() const override { return state; }
    // Counts the call and raises no event, so a Done button that disappears after a press was
    // hidden by the interface, not by an ending level.
    void ForceTimeUp() override { ++timeUps; }
    void OnGameEnd(bool) override {}
    void ForceWin(int) override {}
    void ForceLose() override {}

    LevelData* record;
    std::unique_ptr<Timer> timer;
    GameState state = GameState::Loading;
    int timeUps = 0;
};

struct Record {
    bool tutorial;
    const char* hint;
    int index;
    bool hintUnlocked = false;
};

class UIControllerTest : public Testing::ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        // The threshold is static, so `TearDown` must put the default back or later tests would
        // inherit it. The end cases below sit on both sides of 4.
        Vantoril::AdsSystem::Ads::SetMinLevel(4);
    }
    void TearDown() override {
        Vantoril::AdsSystem::Ads::SetMinLevel(Vantoril::AdsSystem::Ads::DefaultMinLevel);
        ProgressionTest::TearDown();
    }
    // Order matters here. The saved hint flag, the registered level and the joystick must all be
    // in place before `Initialize`, and the service locator is the only way this fixture passes
    // the level to the controller. The burst starts inactive, so finding it active later means
    // that the win switched it on.
    UIController& Start(Record r, bool countdown = true) {
        LevelData::Authored authored;
        authored.id = "1-01";
        authored.levelTemplate = "levels/Level_1_01";
        authored.tutorial = r.tutorial;
        authored.hint = r.hint;
        record = std::make_unique<LevelData>(std::move(authored));
        record->SetIndex(r.index);
        // The key is built from the record's save id, so the record has to exist first.
        if (r.hintUnlocked)
            Vantoril::DataStorage::GameData::Set(
                Vantoril::DataStorage::GameDataKeys::LevelHint(record->SaveId()), true);
        level = std::make_unique<StubLevel>(record.get(), countdown);
        ServiceLocator::Register<Lurkwood::Views::ILevel>(level.get());

        Platform::GameObject* hud = Create("Hud");
        ui = hud->AddComponent<UIController>();
        ui->winParticle = Create("Win burst", hud);
        ui->winParticle->SetActive(false);
        Create("Joystick", hud)->AddComponent<Lurkwood::UI::InputJoystick>();
        ui->Initialize();
        return *ui;
    }
    // Sends the named button through the input system instead of calling the controller, which
    // leaves the controller to decide whether the press counts. The frames give it time to read
    // the press.
    void PressDone() {
        Platform::Input::PressButton("done");
        StepFrames(2);
    }

    // Declared before `level`, and so destroyed after it, because the stub keeps a bare pointer to
    // the record.
    std::unique_ptr<LevelData> record;
    std::unique_ptr<StubLevel> level;
    UIController* ui = nullptr;
};

TEST_F(UIControllerTest, FindsItsJoystickAndShowsTheStartingControls) {
    const auto& controls = Start({false, "", 0}).Controls();
    EXPECT_NE(ui->GetInputJoystick(), nullptr);
    EXPECT_TRUE(controls.DragToMoveShown());
    EXPECT_FALSE(controls.DoneShown());
    EXPECT_FALSE(controls.HintShown()) << "the hint was never unlocked";
    EXPECT_TRUE(controls.PauseShown());
    EXPECT_TRUE(controls.ReloadShown());
}

TEST_F(UIControllerTest, ATutorialHasNoPauseReloadOrDone) {
    const auto& controls = Start({true, "", 0}, false).Controls();
    EXPECT_FALSE(controls.PauseShown());
    EXPECT_FALSE(controls.ReloadShown());
    level->OnGameStartEvent.Raise();
    EXPECT_FALSE(controls.DragToMoveShown());
    EXPECT_FALSE(controls.DoneShown()) << "no countdown to cut short";
    PressDone();
    EXPECT_EQ(level->timeUps, 0);
}

TEST_F(UIControllerTest, DoneAnswersOnlyWhileTheButtonShows) {
    const auto& controls = Start({false, "", 0}).Controls();
    // The countdown exists already, but no start event has been raised, so this press must be
    // ignored.
    PressDone();
    EXPECT_EQ(level->timeUps, 0) << "before the first move";

    level->OnGameStartEvent.Raise();
    EXPECT_TRUE(controls.DoneShown());
    PressDone();
    EXPECT_EQ(level->timeUps, 1);
    EXPECT_FALSE(controls.DoneShown());
    PressDone();
    EXPECT_EQ(level->timeUps, 1) << "pressed once, ended once";
}

TEST_F(UIControllerTest, CountdownRunningOutTakesTheDoneAndHintButtonsAway) {
    const auto& controls = Start({false, "hints/Level_1_01", 0, true}).Controls();
    EXPECT_TRUE(controls.HintShown());
    level->OnGameStartEvent.Raise();
    // Raises the timer's own event, so the test does not have to step through the authored time.
    level->timer->OnTimeUp.Raise(*level->timer);
    EXPECT_FALSE(controls.DoneShown());
    EXPECT_FALSE(controls.HintShown());
}

struct EndCase {
    const char* name;
    Record record;
    bool win;
    LevelResult result;
    bool hintUsed;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class UIControllerEndTest : public UIControllerTest,
                            public ::testing::WithParamInterface<EndCase> {};

// The end event comes straight after `Initialize`, with no start event. `win` serves twice: it is
// the event's argument and the expected state of the burst.
TEST_P(UIControllerEndTest, ResultShown) {
    const EndCase& c = GetParam();
    Start(c.record);
    level->OnGameEndEvent.Raise(c.win);
    EXPECT_EQ(ui->Result(), c.result);
    EXPECT_EQ(record->Hinted(), c.hintUsed);
    EXPECT_EQ(ui->winParticle->ActiveSelf(), c.win);
}

// Each loss after `EarlyLossShowsTheHint` changes one condition of that row and so loses the free
// hint: index 4 is no longer below the threshold of 4, the hint path is empty, or the level is a
// tutorial. A new condition for the free hint needs its own row here.
INSTANTIATE_TEST_SUITE_P(
    LevelEnd, UIControllerEndTest,
    ::testing::Values(
        EndCase{"Win", {false, "hints/Level_1_01", 0}, true, LevelResult::Win, false},
        // On the first levels a loss gives the hint for free.
        EndCase{"EarlyLossShowsTheHint",
                {false, "hints/Level_1_01", 0},
                false,
                LevelResult::Hint,
                true},
        EndCase{"LossFromTheFirstAdLevelOn",
                {false, "hints/Level_1_01", 4},
                false,
                LevelResult::Lose,
                false},
        EndCase{"LossWithoutAHintPicture", {false, "", 0}, false, LevelResult::Lose, false},
        EndCase{"TutorialLoss", {true, "hints/Level_1_01", 0}, false, LevelResult::Lose, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIControllerTest, CleanUpStopsListeningToTheLevel) {
    Start({false, "", 0});
    // Raising the start event first brings up the Done button, so the ignored press at the end is
    // due to `CleanUp` and not to a level that never began.
    level->OnGameStartEvent.Raise();
    ui->CleanUp();
    // A controller still subscribed would answer this with `LevelResult::Win`, as the `Win` case
    // shows.
    level->OnGameEndEvent.Raise(true);
    EXPECT_EQ(ui->Result(), LevelResult::None);
    PressDone();
    EXPECT_EQ(level->timeUps, 0) << "the controls went with the clean-up";
}

}  // namespace
}  // namespace GameUiTests
