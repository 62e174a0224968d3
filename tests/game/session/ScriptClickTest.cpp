// Scripted clicks through the real interface: a click reaches the button a
// pointer would, at its time; a hidden, covered or unknown button is a miss
// logged with the time and the name, and the script carries on.
#include <gtest/gtest.h>

#include <memory>

#include "game/session/ScriptPlayer.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/EngineFixture.hpp"

namespace SessionTests {
namespace {

using Lurkwood::Session::InputScript;
using Lurkwood::Session::ScriptEvent;
using Lurkwood::Session::ScriptPlayer;

// SetUp builds a canvas with one reachable button, one inactive and one under an image; Play then
// hands a list of timed clicks to a ScriptPlayer on the same engine. Nothing happens until a test
// steps frames, after which it compares the listener's counter with the player's list of misses.
// The player and the UI system both hold on to the engine's world, so they are created after the
// engine is set up and released before it is torn down.
class ScriptClickTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        Platform::Screen::Reset();
        Platform::Screen::SetSize(1000, 2000);
        EngineTest::SetUp();
        ui = std::make_unique<Platform::UiSystem>(*engine);
        Platform::GameObject* canvas = Create("Canvas");
        // With constant pixel size, one canvas unit is one screen pixel, so the positions below
        // can be read as pixels on the 1000 by 2000 screen.
        canvas->AddComponent<Platform::Canvas>()->scaleMode =
            Platform::CanvasScaleMode::ConstantPixelSize;
        next = MakeButton("NextBtn", canvas, {500, 500});
        hidden = MakeButton("HiddenBtn", canvas, {200, 200});
        hidden->gameObject().SetActive(false);
        covered = MakeButton("CoveredBtn", canvas, {800, 800});
        // Drawn later, so on top of the covered button.
        auto* cover = Create("Cover", canvas)->AddComponent<Platform::RectTransform>();
        // The same centre as CoveredBtn: {800, 800} less (500, 1000) is (300, -200). At 300 units
        // wide and high it hides the whole 100-unit button, yet its lower edge at y 650 stays
        // clear of NextBtn, which ends at y 550.
        cover->anchoredPosition = {300, -200};
        cover->sizeDelta = {300, 300};
        cover->gameObject().AddComponent<Platform::Image>();
        next->OnClick += Platform::Listener<>(this, "next", [this] { ++nextClicks; });
    }
    void TearDown() override {
        player.reset();
        ui.reset();
        EngineTest::TearDown();
        Platform::Screen::Reset();
    }
    Platform::Button* MakeButton(const char* name, Platform::GameObject* parent,
                                 Platform::Vector2 at) {
        auto* rt = Create(name, parent)->AddComponent<Platform::RectTransform>();
        // Callers give screen pixels, while the anchored position is an offset from the screen's
        // centre at (500, 1000); {500, 500} becomes (0, -500).
        rt->anchoredPosition = at - Platform::Vector2(500, 1000);
        rt->sizeDelta = {100, 100};
        rt->gameObject().AddComponent<Platform::Image>();
        return rt->gameObject().AddComponent<Platform::Button>();
    }
    void Play(std::vector<ScriptEvent> events) {
        player = std::make_unique<ScriptPlayer>(*engine, InputScript(std::move(events)));
    }
    static ScriptEvent Click(double t, const char* name) {
        ScriptEvent e;
        e.t = t;
        e.click = name;
        return e;
    }

    std::unique_ptr<Platform::UiSystem> ui;
    std::unique_ptr<ScriptPlayer> player;
    Platform::Button* next = nullptr;
    Platform::Button* hidden = nullptr;
    Platform::Button* covered = nullptr;
    int nextClicks = 0;
};

TEST_F(ScriptClickTest, AClickPressesTheReachableButtonAtItsTime) {
    Play({Click(0.5, "NextBtn")});
    // Fits 60 frames a second with the first frame at time 0: the 30th is at 29/60, just short of
    // 0.5, and the 31st is at 30/60, when the click is due.
    StepFrames(30);
    EXPECT_EQ(nextClicks, 0);
    StepFrames(1);
    EXPECT_EQ(nextClicks, 1);
    EXPECT_TRUE(player->Misses().empty());
}

TEST_F(ScriptClickTest, UnreachableButtonsAreMissesWithTimeAndNameAndTheScriptGoesOn) {
    next->SetInteractable(false);
    Play({Click(0, "HiddenBtn"), Click(0.25, "CoveredBtn"), Click(0.5, "NoSuchBtn"),
          Click(1, "NextBtn")});
    // Forty frames take in the clicks at 0, 0.25 and 0.5 but not the one at 1. NextBtn is switched
    // on only after that, so its hit shows that a button is judged when its click is due, not when
    // the script is loaded.
    StepFrames(40);
    next->SetInteractable(true);
    StepFrames(40);
    ASSERT_EQ(player->Misses().size(), 3u);
    EXPECT_EQ(player->Misses()[0].button, "HiddenBtn");
    EXPECT_EQ(player->Misses()[1].button, "CoveredBtn");
    EXPECT_DOUBLE_EQ(player->Misses()[1].t, 0.25);
    EXPECT_EQ(player->Misses()[2].button, "NoSuchBtn");
    EXPECT_EQ(nextClicks, 1) << "the script went on past its misses";
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error,
                     "script click at t=0.250: no button 'CoveredBtn' a pointer can reach"));
}

TEST_F(ScriptClickTest, AButtonThatCannotActIsAMissToo) {
    // The button is active and uncovered here, so being non-interactable is the sole reason for
    // the miss.
    next->SetInteractable(false);
    Play({Click(0, "NextBtn")});
    StepFrames(2);
    ASSERT_EQ(player->Misses().size(), 1u);
    EXPECT_EQ(nextClicks, 0);
}

}  // namespace
}  // namespace SessionTests
