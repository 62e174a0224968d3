// The in-level skin buttons (the shipped group, over the three-skin list):
// which buttons show for the skin worn, changing to an unlocked skin,
// unlocking the featured one through a rewarded advertisement (earned,
// refused, none ready), the choice kept across a relaunch, and the slide off
// the screen when the player phase starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "framework/ads/Ads.hpp"
#include "framework/ads/FakeMediation.hpp"
#include "framework/core/MainThreadRunner.hpp"
#include "framework/core/Runner.hpp"
#include "framework/data/GameData.hpp"
#include "framework/skins/SkinFixture.hpp"
#include "game/ui/ChangeSkinUI.hpp"
#include "game/ui/ListComponents.hpp"
#include "game/ui/SkinUI.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiSystem.hpp"

namespace GameUiTests {
namespace {

using Lurkwood::UI::ChangeSkinUI;
using Lurkwood::UI::SkinUI;
using Vantoril::AdsSystem::Ads;
using Vantoril::DataStorage::GameData;

class SkinButtonsTest : public Testing::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        Platform::RegisterUiComponents();
        Lurkwood::UI::RegisterListComponents();
        auto adapter = std::make_unique<Testing::FakeMediation>();
        mediation = adapter.get();
        mediation->rewardedReady = true;
        Ads::Reset(std::move(adapter));
        Vantoril::GameCore::Runner::Instance();
        Vantoril::GameCore::MainThreadRunner::Instance();
        Ads::LoadAll(nullptr);
    }
    void TearDown() override {
        ui.reset();
        engine.reset();
        Ads::Reset();
        SkinTest::TearDown();
    }
    // The group as the in-level controls hold it.
    ChangeSkinUI& Build() {
        Platform::TemplateLibrary library(LURKWOOD_ASSET_DIR);
        Platform::GameObject* root = Create("Controls");
        root->AddComponent<Platform::Canvas>();
        group = Platform::Instantiate(*library.Load("prefabs/ui/change_skin"), root)
                    ->GetComponent<ChangeSkinUI>();
        group->Initialize();
        return *group;
    }
    // The reward, or a close without it, as the network reports them.
    void AnswerAds(bool earned) {
        Testing::FakeMediation* fake = mediation;
        mediation->onShow = [fake, earned] {
            if (earned) fake->OnRewardedUserEarnedReward.Raise();
            fake->OnRewardedClosed.Raise();
        };
    }
    static void Tap(Platform::GameObject* node) { node->GetComponent<Platform::Button>()->Press(); }
    bool Shown(SkinUI* button) const { return button->gameObject().ActiveSelf(); }

    Testing::FakeMediation* mediation = nullptr;
    ChangeSkinUI* group = nullptr;
    std::unique_ptr<Platform::UiSystem> ui;
};

TEST_F(SkinButtonsTest, TheButtonOfTheSkinWornIsHidden) {
    struct Case {
        const char* worn;
        bool normalShown, mirelShown;
    };
    const Case cases[] = {{"normal", false, true}, {"mirel", true, false}, {"ranger", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worn);
        manager->Find(c.worn)->Unlock();
        manager->Find(c.worn)->Apply();
        Build();
        EXPECT_EQ(Shown(group->normalSkin), c.normalShown);
        EXPECT_EQ(Shown(group->mirelSkin), c.mirelShown);
        group->CleanUp();
        Platform::DestroyImmediate(&group->gameObject());
    }
}

TEST_F(SkinButtonsTest, AnEarnedRewardUnlocksAndPutsOnTheFeaturedSkinAndARelaunchKeepsIt) {
    AnswerAds(true);
    Build();
    SkinUI& mirel = *group->mirelSkin;
    EXPECT_TRUE(mirel.unlockBtn->ActiveSelf());
    EXPECT_FALSE(mirel.changeBtn->ActiveSelf());
    EXPECT_FALSE(mirel.adsBtnImage->Grayscale());
    Tap(mirel.unlockBtn);
    StepFrames(6);
    EXPECT_TRUE(Mirel().Unlocked());
    EXPECT_TRUE(Mirel().IsCurrent());
    EXPECT_FALSE(Shown(&mirel)) << "worn now";
    EXPECT_TRUE(Shown(group->normalSkin));
    EXPECT_TRUE(group->normalSkin->changeBtn->ActiveSelf());
    EXPECT_TRUE(mirel.changeBtn->ActiveSelf()) << "its unlock button became a change button";
    Relaunch();
    EXPECT_TRUE(Mirel().Unlocked());
    EXPECT_TRUE(Mirel().IsCurrent());

    Tap(group->normalSkin->changeBtn);
    EXPECT_TRUE(Normal().IsCurrent());
    EXPECT_TRUE(Shown(&mirel));
    EXPECT_FALSE(Shown(group->normalSkin));
    Relaunch();
    EXPECT_TRUE(Normal().IsCurrent()) << "the choice is saved";
}

TEST_F(SkinButtonsTest, NoRewardOrNoAdvertisementLeavesTheSkinLocked) {
    struct Case {
        const char* name;
        bool ready;
        int shows;
    };
    for (Case c : {Case{"closed early", true, 1}, Case{"none ready", false, 0}}) {
        SCOPED_TRACE(c.name);
        mediation->rewardedReady = c.ready;
        AnswerAds(false);
        Build();
        EXPECT_EQ(group->mirelSkin->adsBtnImage->Grayscale(), !c.ready);
        Tap(group->mirelSkin->unlockBtn);
        StepFrames(6);
        EXPECT_EQ(mediation->Count("ShowRewarded"), c.shows);
        EXPECT_FALSE(Mirel().Unlocked());
        EXPECT_TRUE(Normal().IsCurrent());
        group->CleanUp();
        Platform::DestroyImmediate(&group->gameObject());
        mediation->calls.clear();
    }
}

// While a third skin is worn both cards show. A script clicks a button by
// its name, so each card's answer to a name of their own: a recorded click
// replays onto the card it was made on.
TEST_F(SkinButtonsTest, WithBothCardsShownEachCardsButtonsAnswerToTheirOwnNames) {
    ui = std::make_unique<Platform::UiSystem>(*engine);
    manager->Find("ranger")->Unlock();
    manager->Find("ranger")->Apply();
    Build();
    SkinUI& normal = *group->normalSkin;
    SkinUI& mirel = *group->mirelSkin;
    const auto reached = [this](const char* name) -> Platform::GameObject* {
        Platform::Button* button = ui->FindButton(name);
        return button ? &button->gameObject() : nullptr;
    };
    EXPECT_EQ(reached("Change normal"), normal.changeBtn);
    EXPECT_EQ(reached("Unlock mirel"), mirel.unlockBtn);
    EXPECT_EQ(reached("Change mirel"), nullptr) << "locked, it offers its unlock";
    EXPECT_EQ(reached("Unlock normal"), nullptr);

    Mirel().Unlock();
    StepFrames(1);
    EXPECT_EQ(reached("Change mirel"), mirel.changeBtn);
    EXPECT_EQ(reached("Change normal"), normal.changeBtn);
    ui->FindButton("Change mirel")->Press();
    EXPECT_TRUE(Mirel().IsCurrent());
    ui->FindButton("Change normal")->Press();
    EXPECT_TRUE(Normal().IsCurrent());
}

TEST_F(SkinButtonsTest, ChangeOnALockedSkinDoesNothing) {
    Build();
    group->mirelSkin->Change();
    EXPECT_TRUE(Normal().IsCurrent());
    EXPECT_FALSE(Mirel().Unlocked());
}

TEST_F(SkinButtonsTest, WhenThePlayerPhaseStartsTheGroupSlidesOffAndStaysActive) {
    Build();
    auto* rect = group->GetComponent<Platform::RectTransform>();
    const float startX = rect->AnchoredPosition().x;
    group->SlideOff();
    StepFrames(3);
    EXPECT_GT(rect->AnchoredPosition().x, startX);
    EXPECT_LT(rect->AnchoredPosition().x, ChangeSkinUI::kHiddenX);
    StepFrames(12);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, ChangeSkinUI::kHiddenX);
    EXPECT_TRUE(group->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace GameUiTests
