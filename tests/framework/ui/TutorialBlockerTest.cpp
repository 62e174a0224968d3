// The tutorial blocker over a 400 x 400 screen with a 100 x 50 target at
// (150, 200): which piece a pointer lands on, for points all around the
// target and inside it, and the whole area covered with no target.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/ui/TutorialBlocker.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/EngineFixture.hpp"

namespace FrameworkUiTests {
namespace {

using Vantoril::UI::Layouts::TutorialBlocker;

// Places a target and a blocker made of four pieces under one canvas, then asks the UiSystem which
// object lies under a point. Each piece is named after its side, so the name returned by HitAt
// tells which one caught the pointer. The blocker starts inactive, and tests drive it through Show
// and Hide; moving the target afterwards takes stepped frames to show in the pieces.
class TutorialBlockerTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        Platform::Screen::Reset();
        Platform::Screen::SetSize(400, 400);
        EngineTest::SetUp();
        ui = std::make_unique<Platform::UiSystem>(*engine);
        Platform::GameObject* root = Create("Canvas");
        root->AddComponent<Platform::Canvas>()->scaleMode =
            Platform::CanvasScaleMode::ConstantPixelSize;
        Platform::GameObject* t = Create("Target", root);
        target = t->AddComponent<Platform::RectTransform>();
        // With anchors and pivot at the bottom left, anchoredPosition is the target's lower left
        // corner in pixels, so it spans x 150 to 250 and y 200 to 250.
        target->SetAnchors({0, 0}, {0, 0});
        target->pivot = {0, 0};
        target->anchoredPosition = {150, 200};
        target->sizeDelta = {100, 50};
        t->AddComponent<Platform::Image>();
        // Created after the target under the same parent, so its pieces lie over the target where
        // they overlap.
        Platform::GameObject* b = Create("Blocker", root);
        b->AddComponent<Platform::RectTransform>()->Stretch();
        blocker = b->AddComponent<TutorialBlocker>();
        // Pairs the address of each field with a name, so one loop both creates the piece and
        // stores it in the blocker.
        for (auto [piece, name] : {std::pair{&blocker->blockerUp, "Up"},
                                   {&blocker->blockerDown, "Down"},
                                   {&blocker->blockerLeft, "Left"},
                                   {&blocker->blockerRight, "Right"}}) {
            Platform::GameObject* o = Create(name, b);
            *piece = o->AddComponent<Platform::RectTransform>();
            o->AddComponent<Platform::Image>();
        }
        b->SetActive(false);
        StepFrames(1);
    }
    void TearDown() override {
        ui.reset();
        EngineTest::TearDown();
        Platform::Screen::Reset();
    }
    std::string HitAt(Platform::Vector2 p) {
        // Brings the UI up to date first, because the blocker or target may have changed since the
        // last frame.
        ui->Refresh();
        Platform::GameObject* hit = ui->Raycast(p);
        return hit ? hit->Name() : "nothing";
    }

    std::unique_ptr<Platform::UiSystem> ui;
    Platform::RectTransform* target = nullptr;
    TutorialBlocker* blocker = nullptr;
};

TEST_F(TutorialBlockerTest, OnlyTheTargetIsLeftOpenToPointers) {
    EXPECT_EQ(HitAt({200, 225}), "Target") << "hidden, it blocks nothing";
    blocker->Show(target);
    struct Case {
        Platform::Vector2 at;
        const char* lands;
    };
    // Up and Down run the full width above y 250 and below y 200, which is why (10, 390) and (390,
    // 10) belong to them; Left and Right fill just the band between. (151, 201) and (249, 249) sit
    // one pixel inside opposite corners of the opening.
    const Case cases[] = {
        {{200, 225}, "Target"}, {{151, 201}, "Target"}, {{249, 249}, "Target"},
        {{200, 300}, "Up"},     {{10, 390}, "Up"},      {{200, 100}, "Down"},
        {{390, 10}, "Down"},    {{100, 225}, "Left"},   {{300, 225}, "Right"},
        {{200, 260}, "Up"},     {{200, 190}, "Down"},
    };
    for (const Case& c : cases) EXPECT_EQ(HitAt(c.at), c.lands) << c.at.x << ", " << c.at.y;
    // The frame follows its target.
    target->anchoredPosition = {20, 20};
    // The target now spans x 20 to 120 and y 20 to 70, so the old centre (200, 225) lies above it
    // and falls to Up.
    StepFrames(2);
    EXPECT_EQ(HitAt({60, 40}), "Target");
    EXPECT_EQ(HitAt({200, 225}), "Up");
    blocker->Hide();
    // The same point landed on Up while the blocker was shown.
    EXPECT_EQ(HitAt({200, 300}), "nothing");
}

TEST_F(TutorialBlockerTest, WithoutATargetEveryPieceCoversTheWholeArea) {
    blocker->Show(nullptr);
    ui->Refresh();
    for (Platform::RectTransform* piece :
         {blocker->blockerUp, blocker->blockerDown, blocker->blockerLeft, blocker->blockerRight}) {
        const Platform::ScreenRect r = piece->WorldRect();
        EXPECT_FLOAT_EQ(r.width, 400);
        EXPECT_FLOAT_EQ(r.height, 400);
        EXPECT_EQ(piece->pivot, Platform::Vector2(0.5f, 0.5f));
    }
    // All four pieces overlap here, so which one is hit is left open; it just must not be the
    // target.
    EXPECT_NE(HitAt({200, 225}), "Target");
}

}  // namespace
}  // namespace FrameworkUiTests
