// The rating prompt and the settings popup on a popup stack of their own:
// one tap per showing, the store opened only from the fifth star, the close a
// real second later even with the clock stopped; switches stored and kept
// across a relaunch. And the link opener's refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/GameData.hpp"
#include "framework/levels/ProgressionFixture.hpp"
#include "framework/utils/StoreUtils.hpp"
#include "game/ui/PopupController.hpp"
#include "game/ui/RatePopup.hpp"
#include "game/ui/RateStar.hpp"
#include "game/ui/SettingsPopup.hpp"
#include "platform/app/LinkOpener.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"

namespace GameUiTests {
namespace {

using Lurkwood::UI::PopupController;
using Lurkwood::UI::RatePopup;
using Lurkwood::UI::RateStar;
using Lurkwood::UI::SettingsPopup;
using Platform::LinkOpener;
using Vantoril::DataStorage::GameData;
using Vantoril::UI::Popups::ShowAction;

// SetUp builds both popups completely before it initializes the controller. The link record and
// the time scale are shared by the whole process, so they are put back after each test.
class RateAndSettingsTest : public Testing::ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        LinkOpener::ClearRecord();
        Platform::GameObject* root = Create("Popups");
        root->AddComponent<Platform::Canvas>();
        controller = root->AddComponent<PopupController>();
        controller->manualInitialize = true;

        rate = Create("Rate", root)->AddComponent<RatePopup>();
        // Indices run from 0 to 4, so tapping index i should light i + 1 stars, and index 4 is the
        // fifth star.
        for (int i = 0; i < 5; ++i) {
            Platform::GameObject* o =
                Create(("Star" + std::to_string(i)).c_str(), &rate->gameObject());
            auto* star = o->AddComponent<RateStar>();
            star->enableImage = Create("On", o);
            star->disableImage = Create("Off", o);
            star->button = o->AddComponent<Platform::Button>();
            rate->stars.push_back(star);
        }
        rate->laterBtn = Create("Later", &rate->gameObject())->AddComponent<Platform::Button>();

        // `settings` has to be assigned before the SwitchImage calls, which create their objects
        // under it.
        settings = Create("Settings", root)->AddComponent<SettingsPopup>();
        settings->musicBtn = SwitchImage("Music");
        settings->soundBtn = SwitchImage("Sound");
        settings->vibrateBtn = SwitchImage("Vibrate");
        controller->Initialize();
    }
    void TearDown() override {
        Platform::Time::SetTimeScale(1);
        LinkOpener::ClearRecord();
        ProgressionTest::TearDown();
    }
    // The popup's fields are images, but Tap needs a button, so both components sit on one object.
    Platform::Image* SwitchImage(const char* name) {
        Platform::GameObject* o = Create(name, &settings->gameObject());
        o->AddComponent<Platform::Button>();
        return o->AddComponent<Platform::Image>();
    }
    // Finds the button through the component's object, so a star, a switch image or the button
    // itself can be passed.
    static void Tap(Platform::Component* c) {
        c->gameObject().GetComponent<Platform::Button>()->Press();
    }
    int LitStars() const {
        int lit = 0;
        for (RateStar* s : rate->stars) lit += s->Lit() ? 1 : 0;
        return lit;
    }
    bool RateShown() const { return controller->Current() == rate; }

    PopupController* controller = nullptr;
    RatePopup* rate = nullptr;
    SettingsPopup* settings = nullptr;
};

TEST_F(RateAndSettingsTest, StarTapsLightUpToTheTappedOneAndOnlyTheFifthOpensTheStore) {
    struct Case {
        int star;
        bool store;
    };
    // The order matters: the fourth star shows that a high rating alone is not enough, and the
    // first star, coming after a showing with five lit, proves that both the stars and the store
    // link start afresh.
    for (Case c : {Case{3, false}, Case{4, true}, Case{0, false}}) {
        SCOPED_TRACE(c.star);
        // Without this the link from the fifth star would still be on record in the case after it.
        LinkOpener::ClearRecord();
        controller->Show<RatePopup>(false);
        EXPECT_EQ(LitStars(), 0) << "every showing starts dark";
        Tap(rate->stars[c.star]);
        EXPECT_EQ(LitStars(), c.star + 1);
        // The second has to end between frame 50 and frame 70, counted from the tap.
        StepFrames(50);
        EXPECT_TRUE(RateShown()) << "the prompt waits a second";
        StepFrames(20);
        EXPECT_FALSE(RateShown());
        const auto opened = LinkOpener::Opened();
        if (c.store)
            EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=" +
                                                        LinkOpener::PackageIdentifier()}));
        else
            EXPECT_TRUE(opened.empty());
    }
}

TEST_F(RateAndSettingsTest, ASecondTapAndLaterAfterATapAreIgnored) {
    controller->Show<RatePopup>(false);
    Tap(rate->stars[1]);
    // Had this tap counted, five stars would be lit and the store opened; two lit stars and an
    // empty record show that the first tap is final.
    Tap(rate->stars[4]);
    Tap(rate->laterBtn);
    EXPECT_EQ(LitStars(), 2);
    EXPECT_TRUE(RateShown()) << "later does not close it early";
    StepFrames(70);
    EXPECT_FALSE(RateShown());
    EXPECT_TRUE(LinkOpener::Opened().empty());
}

TEST_F(RateAndSettingsTest, LaterBeforeATapClosesAtOnce) {
    controller->Show<RatePopup>(false);
    // No frame is stepped here: with no rating given there is no wait.
    Tap(rate->laterBtn);
    EXPECT_FALSE(RateShown());
}

TEST_F(RateAndSettingsTest, ThePromptClosesAfterARealSecondWithTheClockStopped) {
    controller->Show<RatePopup>(false);
    // The clock is stopped before the tap, so the whole wait runs at scale zero. A wait on scaled
    // time would never end and the prompt would still be up after 70 frames.
    Platform::Time::SetTimeScale(0);
    Tap(rate->stars[4]);
    StepFrames(70);
    EXPECT_FALSE(RateShown());
    EXPECT_EQ(LinkOpener::Opened().size(), 1u);
}

TEST_F(RateAndSettingsTest, SwitchesFlipTheStoredValuesDrawThemAndSurviveARelaunch) {
    controller->Show<SettingsPopup>(false);
    EXPECT_EQ(settings->musicBtn->color.a, 1.0f) << "all on by default";
    Tap(settings->musicBtn);
    // Sound is left alone as the control: it must keep its stored value and full alpha while its
    // neighbours change.
    Tap(settings->vibrateBtn);
    EXPECT_FALSE(GameData::Music());
    EXPECT_TRUE(GameData::Sound());
    EXPECT_FALSE(GameData::Vibration());
    EXPECT_FLOAT_EQ(settings->musicBtn->color.a, SettingsPopup::kOffAlpha);
    EXPECT_FLOAT_EQ(settings->soundBtn->color.a, 1.0f);
    // Reads the values back after a relaunch, so a switch that changed them in memory alone would
    // fail here.
    Relaunch();
    EXPECT_FALSE(GameData::Music());
    EXPECT_FALSE(GameData::Vibration());
    // Drawn from the stored values on the next showing.
    controller->DismissCurrent(false);
    // Alpha is forced back to full because the old dimmed value would pass the check below even if
    // showing the popup drew nothing.
    settings->musicBtn->color.a = 1;
    controller->Show<SettingsPopup>(false);
    EXPECT_FLOAT_EQ(settings->musicBtn->color.a, SettingsPopup::kOffAlpha);
}

// Runs without the fixture, so it clears the link record itself before and after.
TEST(LinkOpenerTest, RefusesWhatIsNotAPlainLinkOfAKnownScheme) {
    struct Case {
        const char* url;
        const char* problem;
    };
    // Each problem is a fragment that the refusal's text must contain. The second link has a
    // scheme that the rating prompt uses and is refused for its spaces; the last has a scheme and
    // a colon but no target.
    const Case cases[] = {
        {"", "empty"},
        {"market://details?id=x; rm -rf ~", "space"},
        {"https://a\nb", "control"},
        {"file:///etc/passwd", "'file'"},
        {"javascript:alert(1)", "'javascript'"},
        {"details", "no scheme"},
        {"https:", "nothing after"},
    };
    LinkOpener::ClearRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_NE(LinkOpener::Problem(c.url).find(c.problem), std::string::npos)
            << LinkOpener::Problem(c.url);
        EXPECT_FALSE(LinkOpener::Open(c.url));
    }
    EXPECT_TRUE(LinkOpener::Opened().empty());
    // The counterpart to the refusals: a good link must open and be recorded, or an opener that
    // refused everything would pass.
    EXPECT_TRUE(LinkOpener::Open(Vantoril::Utils::StoreUtils::StoreLink()));
    EXPECT_EQ(LinkOpener::Opened().size(), 1u);
    LinkOpener::ClearRecord();
}

}  // namespace
}  // namespace GameUiTests
