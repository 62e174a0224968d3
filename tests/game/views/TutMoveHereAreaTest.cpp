// The tutorial goal area on its own: what switching it on and off shows and
// plays, and who it reports when something arrives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayerSceneFixture.hpp"
#include "framework/core/SoundManager.hpp"
#include "game/views/TutMoveHereArea.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/NullAudioBackend.hpp"

namespace GameViewsTests {
namespace {

using Lurkwood::Views::TutMoveHereArea;

// Holds one area at the origin with a listener on each of its two events, so a test only brings
// something in and reads the counters. The area starts off, and nothing is reported until a test
// calls Activate().
class TutMoveHereAreaTest : public PlayerSceneTest {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        backend = &Audio::UseNullBackend();
        Floor();
        area = Area({0, 0, 0});
    }
    void TearDown() override {
        PlayerSceneTest::TearDown();
        Audio::UseNullBackend();
    }

    // A 2 x 1 x 2 trigger box resting on the floor, switched off.
    TutMoveHereArea* Area(const Vector3& at) {
        GameObject* o = Create("Area");
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = {2, 1, 2};
        box->center = {0, 0.5f, 0};
        box->isTrigger = true;
        auto* goal = o->AddComponent<TutMoveHereArea>();
        goal->visual = Create("Visual", o);
        goal->particle = Create("Burst", o);
        // Switched off by hand, so a burst found on later was switched on by the area.
        goal->particle->SetActive(false);
        goal->Initialize();
        goal->OnPlayerEnter += {this, "player", [this] { ++playerEnters; }};
        goal->OnCanBeGrabbedEnter += {this, "prop", [this] { ++propEnters; }};
        return goal;
    }
    // Not part of SetUp(): a test that skips this call runs the area with no sound manager
    // registered.
    void WithSound() {
        sound = Create("Sound")->AddComponent<Vantoril::GameCore::SoundManager>();
        sound->tutFeedback = std::make_shared<const AudioClip>("tutFeedback", 8000, 1,
                                                               std::vector<float>(80, 0.25f));
        Vantoril::GameCore::ServiceLocator::Register(sound);
    }
    // Names the clips recorded since the last call, in order. Reading empties the history, so a
    // test can check one step at a time.
    std::vector<std::string> Started() {
        std::vector<std::string> names;
        for (const auto& record : backend->History()) names.push_back(record.clip);
        backend->ClearHistory();
        return names;
    }

    NullAudioBackend* backend = nullptr;
    Vantoril::GameCore::SoundManager* sound = nullptr;
    TutMoveHereArea* area = nullptr;
    int playerEnters = 0;
    int propEnters = 0;
};

TEST_F(TutMoveHereAreaTest, SwitchingShowsTheMarkerAndOnlyTheFeedbackOffPlaysAnything) {
    WithSound();
    EXPECT_FALSE(area->Active());
    // Area() never hides the visual itself, so it is Initialize() that leaves it off.
    EXPECT_FALSE(area->visual->ActiveSelf());

    area->Activate();
    EXPECT_TRUE(area->Active());
    EXPECT_TRUE(area->visual->ActiveSelf());
    area->Deactivate(false);
    EXPECT_FALSE(area->Active());
    EXPECT_FALSE(area->visual->ActiveSelf());
    EXPECT_FALSE(area->particle->ActiveSelf());
    // This read also clears the history, so the later check sees only what Deactivate(true)
    // played.
    EXPECT_TRUE(Started().empty());

    area->Activate();
    area->Deactivate(true);
    EXPECT_FALSE(area->Active());
    EXPECT_FALSE(area->visual->ActiveSelf());
    EXPECT_TRUE(area->particle->ActiveSelf());
    EXPECT_EQ(Started(), std::vector<std::string>{"tutFeedback"});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TutMoveHereAreaTest, ABurstStillShowingStartsOver) {
    int enables = 0;
    struct Counter : Component {
        int* count = nullptr;
        void OnEnable() override { ++*count; }
    };
    // The burst is off at this point, so OnEnable() does not run before `count` has been set. On
    // an active object it would write through a null pointer.
    area->particle->AddComponent<Counter>()->count = &enables;
    area->Deactivate(true);  // no sound manager: the burst plays all the same
    area->Deactivate(true);
    // Switching on an object that is already on enables nothing, so a second count means the burst
    // was switched off and on again.
    EXPECT_EQ(enables, 2);
    EXPECT_TRUE(area->particle->ActiveSelf());
}

// Each arrival stands in the area while it is off, then the area comes on.
struct Arrival {
    // Picks what the test places and also names the case. Any name but Player and Crate gets the
    // plain box.
    const char* name;
    int playerEnters;
    int propEnters;
};

void PrintTo(const Arrival& a, std::ostream* os) {
    *os << a.name;
}

class TutMoveHereAreaArrivalTest : public TutMoveHereAreaTest,
                                   public ::testing::WithParamInterface<Arrival> {};

TEST_P(TutMoveHereAreaArrivalTest, ReportsWhoArrivedAndOnlyWhileActive) {
    const std::string who = GetParam().name;
    if (who == "Player") {
        Player({0, 0, 0});
    } else if (who == "Crate") {
        Crate("Crate", 0, 0);
    } else {
        // A solid body that is neither a player nor a crate, so neither event may fire for it.
        GameObject* box = Create("Box");
        box->transform().SetPosition({0, 0.5f, 0});
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
    }
    Seconds(0.2f);
    EXPECT_EQ(playerEnters + propEnters, 0) << "an area that is off hears nothing";

    // The arrival already stands inside and does not move in, so the report has to come from the
    // area being switched on.
    area->Activate();
    Seconds(0.2f);
    EXPECT_EQ(playerEnters, GetParam().playerEnters);
    EXPECT_EQ(propEnters, GetParam().propEnters);
}

INSTANTIATE_TEST_SUITE_P(Who, TutMoveHereAreaArrivalTest,
                         ::testing::Values(Arrival{"Player", 1, 0}, Arrival{"Crate", 0, 1},
                                           Arrival{"Box", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutMoveHereAreaTest, AnArrivalThatSwitchesTheAreaOffSilencesTheRestOfThatStep) {
    // The area spans z from -1 to 1, so the player at 0.4 and the crate at -0.6 are both inside
    // when it comes on.
    Player({0, 0, 0.4f});
    Crate("Crate", 0, -0.6f);
    Seconds(0.2f);
    int heard = 0;
    // Both events share this handler, so the test holds whichever arrival is reported first: that
    // one switches the area off and the other must stay unheard.
    const auto finish = [this, &heard] {
        ++heard;
        area->Deactivate(false);
    };
    area->OnPlayerEnter += {this, "finish player", finish};
    area->OnCanBeGrabbedEnter += {this, "finish prop", finish};
    area->Activate();
    Seconds(0.2f);
    EXPECT_EQ(heard, 1);
}

TEST_F(TutMoveHereAreaTest, PlayerWalkingInIsHeardOnceAndAgainAfterLeaving) {
    Hud();
    CameraRig(0);
    // The near edge of the area is at z = -1, so the player has 3 units to walk before it gets
    // there.
    Player({0, 0, -4});
    area->Activate();
    Stick({0, 1});
    Seconds(0.6f);
    EXPECT_EQ(playerEnters, 1);
    Seconds(0.2f);  // standing in it is not a new arrival
    EXPECT_EQ(playerEnters, 1);
    Stick({0, -1});
    // The stick pointed north for 0.6 + 0.2 = 0.8 s, so 0.8 s south brings the player back to
    // about where it began. The last 0.6 s then repeats the first approach.
    Seconds(0.8f);
    Stick({0, 1});
    Seconds(0.6f);
    EXPECT_EQ(playerEnters, 2);
}

}  // namespace
}  // namespace GameViewsTests
