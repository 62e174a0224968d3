// The popup stack over three recording popups: which hooks run, what the
// stack and the sort orders are after each show and dismiss, and how a
// transition that is still animating is finished by the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/BasePopup.hpp"
#include "framework/ui/BasePopupController.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "support/EngineFixture.hpp"

namespace PopupTests {
namespace {

using Vantoril::UI::Popups::BasePopup;
using Vantoril::UI::Popups::BasePopupController;
using Vantoril::UI::Popups::ShowAction;

// Drives one controller over popups A, B and C, whose hooks all append "Name.Hook" to a single
// journal, so the order of hooks across different popups can be compared as one list. SetUp points
// the journal at the fixture's own vector, initialises the controller and empties the vector
// again. Calls that do not animate run both of their hooks before they return, while animated ones
// run the closing hook after enough frames have been stepped.
std::vector<std::string>* journal = nullptr;

class RecordingPopup : public BasePopup {
public:
    // Uses the journal without a null check, so a hook may run only between the fixture's SetUp
    // and TearDown.
    void Note(const char* hook) { journal->push_back(gameObject().Name() + "." + hook); }
    void AfterInstantiate() override { Note("AfterInstantiate"); }
    // Keeps the payload so that a test can tell whether it arrived, and with which type and value.
    void BeforeShow(const std::any& data) override {
        Note("BeforeShow");
        lastData = data;
    }
    void AfterShown() override { Note("AfterShown"); }
    void BeforeDismiss() override { Note("BeforeDismiss"); }
    void AfterDismissed() override { Note("AfterDismissed"); }
    void BeforePause() override { Note("BeforePause"); }
    void AfterPaused() override { Note("AfterPaused"); }
    void BeforeResume() override { Note("BeforeResume"); }
    void AfterResumed() override { Note("AfterResumed"); }
    void CleanUp() override { Note("CleanUp"); }
    std::any lastData;
};
// Three separate classes, because the controller finds a popup by its type and refuses two of the
// same one.
class PopupA final : public RecordingPopup {};
class PopupB final : public RecordingPopup {};
class PopupC final : public RecordingPopup {};
// Not added to any object, so looking it up has to fail.
class Missing final : public BasePopup {};

// Not zero, so orders counted from the canvas's own sort order differ from orders counted from
// nothing.
constexpr int kBase = 10;

class PopupStackTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal = &hooks;
        root = Create("Popups");
        root->AddComponent<Platform::Canvas>()->sortOrder = kBase;
        controller = root->AddComponent<BasePopupController>();
        // Initialisation is left to the explicit call below, made once the three popups exist
        // under the root.
        controller->manualInitialize = true;
        a = Create("A", root)->AddComponent<PopupA>();
        b = Create("B", root)->AddComponent<PopupB>();
        c = Create("C", root)->AddComponent<PopupC>();
        controller->Initialize();
        // Drops what initialisation recorded, so a test sees just the hooks it causes.
        hooks.clear();
    }
    void TearDown() override {
        // The journal points into this fixture, which is about to be destroyed, so the pointer
        // must not outlive it.
        journal = nullptr;
        EngineTest::TearDown();
    }
    // A copy, bottom first, so the last element is the popup on top and the whole can be compared
    // with a vector literal.
    std::vector<BasePopup*> Stack() const {
        return {controller->Stack().begin(), controller->Stack().end()};
    }
    // The show and hide animations scale the inner animated group, while the fade acts on the
    // popup's canvas group, hence two different sources.
    static float Scale(BasePopup* p) { return p->animatedGroup->transform().LocalScale().x; }
    static float Alpha(BasePopup* p) { return p->GetCanvasGroup()->Alpha(); }
    // Half a second at 60 frames a second, well past the 0.2 s that a transition takes.
    void Settle() { StepFrames(30); }

    std::vector<std::string> hooks;
    Platform::GameObject* root = nullptr;
    BasePopupController* controller = nullptr;
    PopupA* a = nullptr;
    PopupB* b = nullptr;
    PopupC* c = nullptr;
};

TEST_F(PopupStackTest, InitialisationHidesEveryPopupAndMakesItsAnimatedGroup) {
    for (BasePopup* p :
         {static_cast<BasePopup*>(a), static_cast<BasePopup*>(b), static_cast<BasePopup*>(c)}) {
        EXPECT_FALSE(p->gameObject().ActiveSelf());
        EXPECT_EQ(Alpha(p), 0);
        ASSERT_NE(p->animatedGroup, nullptr);
        EXPECT_EQ(p->animatedGroup->Name(), "AnimatedGroup");
        EXPECT_EQ(Scale(p), 0);
        // No popup is in the stack yet, so all three share the first order above the base.
        EXPECT_EQ(p->Order(), kBase + 1);
        EXPECT_EQ(p->Controller(), controller);
    }
    EXPECT_EQ(controller->Current(), nullptr);
    // A second initialisation is a no-op: no hook runs again.
    controller->Initialize();
    EXPECT_TRUE(hooks.empty());
}

TEST_F(PopupStackTest, ShowingTheTopAgainDoesNothingNotEvenBeforeShow) {
    controller->Show<PopupA>(false);
    hooks.clear();
    // The animation flag, the action and the payload all differ from the first call and are all
    // ignored, because A is already on top.
    controller->Show<PopupA>(true, ShowAction::PauseCurrent, std::any(5));
    EXPECT_TRUE(hooks.empty());
    EXPECT_FALSE(a->lastData.has_value());
    EXPECT_EQ(Stack(), (std::vector<BasePopup*>{a}));
}

TEST_F(PopupStackTest, SortOrdersCountUpFromTheBaseBottomToTop) {
    controller->Show<PopupA>(false);
    controller->Show<PopupB>(false);
    controller->Show<PopupC>(false);
    EXPECT_EQ(a->Order(), kBase + 1);
    EXPECT_EQ(b->Order(), kBase + 2);
    EXPECT_EQ(c->Order(), kBase + 3);
    // Showing a lower popup moves it to the top with the highest order.
    controller->Show<PopupA>(false);
    // Moving A from the bottom closes the gap it leaves: B drops from 12 to 11, C from 13 to 12,
    // and A takes 13.
    EXPECT_EQ(Stack(), (std::vector<BasePopup*>{b, c, a}));
    EXPECT_EQ(b->Order(), kBase + 1);
    EXPECT_EQ(c->Order(), kBase + 2);
    EXPECT_EQ(a->Order(), kBase + 3);
}

TEST_F(PopupStackTest, DismissCurrentTakesTheTopOutWithoutResumingTheOneBelow) {
    controller->Show<PopupA>(false);
    controller->Show<PopupB>(false, ShowAction::PauseCurrent);
    hooks.clear();
    controller->Show<PopupC>(false, ShowAction::DismissCurrent);
    EXPECT_EQ(Stack(), (std::vector<BasePopup*>{a, c}));
    // There is no A.BeforeResume here, unlike after a plain Dismiss: C takes the top at once, so A
    // has no turn in between.
    EXPECT_EQ(hooks, (std::vector<std::string>{"B.BeforeDismiss", "B.AfterDismissed",
                                               "C.BeforeShow", "C.AfterShown"}));
    // A stays paused as it was: active, invisible, not interactive.
    EXPECT_TRUE(a->gameObject().ActiveSelf());
    EXPECT_EQ(Alpha(a), 0);
    EXPECT_FALSE(a->GetCanvasGroup()->Interactable());
    EXPECT_FALSE(b->gameObject().ActiveSelf());
}

TEST_F(PopupStackTest, PauseCurrentHidesTheTopAndKeepsItInTheStack) {
    controller->Show<PopupA>(false);
    hooks.clear();
    controller->Show<PopupB>(false, ShowAction::PauseCurrent, std::any(true));
    EXPECT_EQ(hooks, (std::vector<std::string>{"A.BeforePause", "A.AfterPaused", "B.BeforeShow",
                                               "B.AfterShown"}));
    EXPECT_EQ(std::any_cast<bool>(b->lastData), true);
    EXPECT_EQ(Stack(), (std::vector<BasePopup*>{a, b}));
    EXPECT_TRUE(a->gameObject().ActiveSelf());
    // A paused popup is shrunk to nothing but its object stays active, whereas a dismissed one is
    // deactivated.
    EXPECT_EQ(Scale(a), 0);
    EXPECT_TRUE(b->GetCanvasGroup()->Interactable());
}

TEST_F(PopupStackTest, DismissResumesTheNewTopAnimatedEvenWhenTheDismissIsNot) {
    controller->Show<PopupA>(false);
    controller->Show<PopupB>(false, ShowAction::PauseCurrent);
    hooks.clear();
    controller->Dismiss<PopupB>(false);
    // A.AfterResumed is missing because the resume is still under way when Dismiss returns,
    // although the dismiss itself was immediate.
    EXPECT_EQ(hooks,
              (std::vector<std::string>{"B.BeforeDismiss", "B.AfterDismissed", "A.BeforeResume"}));
    EXPECT_LT(Scale(a), 1) << "the resume animates";
    EXPECT_FALSE(a->GetCanvasGroup()->Interactable());
    Settle();
    EXPECT_EQ(hooks.back(), "A.AfterResumed");
    EXPECT_EQ(Scale(a), 1);
    EXPECT_EQ(Alpha(a), 1);
    EXPECT_TRUE(a->GetCanvasGroup()->Interactable());
}

TEST_F(PopupStackTest, DismissOfAPopupNotInTheStackAndOnAnEmptyStackDoNothing) {
    // Called while the stack is still empty, before A is shown.
    controller->DismissCurrent(true);
    controller->Show<PopupA>(false);
    hooks.clear();
    controller->Dismiss<PopupB>(true);
    // The overload taking a popup by reference must ignore an absent popup just as the one taking
    // a type does.
    controller->Dismiss(*c, false);
    EXPECT_TRUE(hooks.empty());
    EXPECT_EQ(Stack(), (std::vector<BasePopup*>{a}));
}

TEST_F(PopupStackTest, AShowDuringAHideCompletesTheHideFirst) {
    controller->Show<PopupA>(false);
    controller->Dismiss<PopupA>(true);
    // Three frames are far short of the 0.2 s hide, so the next Show meets it half done.
    StepFrames(3);
    ASSERT_TRUE(a->gameObject().ActiveSelf()) << "still shrinking";
    hooks.clear();
    controller->Show<PopupA>(true);
    // The order matters: finishing the old hide deactivates the object, so if it ran after the new
    // show had begun it would hide the popup again.
    EXPECT_EQ(hooks, (std::vector<std::string>{"A.AfterDismissed", "A.BeforeShow"}));
    EXPECT_TRUE(a->gameObject().ActiveSelf());
    Settle();
    EXPECT_EQ(hooks.back(), "A.AfterShown");
    EXPECT_EQ(Scale(a), 1);
}

TEST_F(PopupStackTest, AnimationsRunInRealTimeAndTakeTheirDurations) {
    // With the game clock stopped, any progress below must come from real time.
    Platform::Time::SetTimeScale(0);
    controller->Show<PopupA>(true);
    // 0.2 s at 60 frames a second, and one frame before a tween starts counting.
    StepFrames(11);
    // Eleven frames less the starting one count 10 / 60 = 0.167 s, short of 0.2; two more make 12
    // / 60 = 0.2 s and complete the show.
    EXPECT_EQ(hooks.back(), "A.BeforeShow");
    StepFrames(2);
    EXPECT_EQ(hooks.back(), "A.AfterShown");
    controller->Dismiss<PopupA>(true);
    // Seven counted frames are 0.117 s: past the 0.1 s fade but not the 0.2 s shrink, so the popup
    // is transparent yet still has some size. Five more reach 0.2 s.
    StepFrames(8);
    EXPECT_EQ(Alpha(a), 0) << "the fade out takes half the duration";
    EXPECT_GT(Scale(a), 0);
    StepFrames(5);
    EXPECT_EQ(hooks.back(), "A.AfterDismissed");
    EXPECT_FALSE(a->gameObject().ActiveSelf());
    // The scale is global, so it is put back for the tests that follow.
    Platform::Time::SetTimeScale(1);
}

TEST_F(PopupStackTest, UnknownClassesAndBadActionsAreRefusedWithoutChange) {
    // Show and Dismiss log an unknown class and return, while GetPopup, which has to return a
    // reference, throws.
    controller->Show<Missing>(true);
    controller->Dismiss<Missing>(true);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "Cannot find that popup!"));
    EXPECT_THROW(controller->GetPopup<Missing>(), std::out_of_range);
    EXPECT_EQ(&controller->GetPopup<PopupB>(), b);

    controller->Show<PopupA>(false);
    hooks.clear();
    // The value 7 names no action. It must be rejected before any hook runs or the stack changes,
    // so A stays on top and unpaused.
    EXPECT_THROW(controller->Show(*b, false, static_cast<ShowAction>(7)), std::out_of_range);
    EXPECT_TRUE(hooks.empty());
    EXPECT_EQ(Stack(), (std::vector<BasePopup*>{a}));
}

TEST_F(PopupStackTest, CloseDismissesThroughTheControllerAndCleanUpReachesEveryPopup) {
    controller->Show<PopupA>(false);
    controller->Show<PopupB>(false, ShowAction::PauseCurrent);
    // The popup has no stack of its own: Close has to go through its controller, which is why B
    // leaves the stack.
    b->Close();
    EXPECT_EQ(Stack(), (std::vector<BasePopup*>{a}));
    hooks.clear();
    controller->CleanUp();
    // B and C are not in the stack at this point, so the clean-up goes over all registered popups
    // and not just the shown ones.
    EXPECT_EQ(hooks, (std::vector<std::string>{"A.CleanUp", "B.CleanUp", "C.CleanUp"}));
}

// Uses a second controller under its own root so the fixture's stays intact. The object names
// differ, which does not help: the clash is between the classes.
TEST_F(PopupStackTest, TwoPopupsOfOneClassAreAnInitialisationError) {
    Platform::GameObject* other = Create("Other");
    auto* second = other->AddComponent<BasePopupController>();
    second->manualInitialize = true;
    Create("One", other)->AddComponent<PopupA>();
    Create("Two", other)->AddComponent<PopupA>();
    EXPECT_THROW(second->Initialize(), std::invalid_argument);
}

}  // namespace
}  // namespace PopupTests
