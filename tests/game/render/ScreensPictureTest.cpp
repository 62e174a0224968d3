// The screens drawn over a level, off-screen: the in-level controls, the
// result popups, the hint, the rating prompt and the settings. Each picture is checked
// where a player would look; with LURKWOOD_PICTURE_DIR set they are also
// written there as PNGs (the README's pictures come from that).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include <chrono>
#include <thread>

#include "framework/ads/StandInAdScreen.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/LevelData.hpp"
#include "game/render/LevelPictureFixture.hpp"
#include "game/ui/HintPopup.hpp"
#include "game/ui/LosePopup.hpp"
#include "game/ui/PopupController.hpp"
#include "game/ui/RatePopup.hpp"
#include "game/ui/SettingsPopup.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/WinPopup.hpp"
#include "game/views/ILevel.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/sdk/AdNetworkService.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"

namespace GameRenderTests {
namespace {

using Lurkwood::UI::PopupController;
using Platform::Vector2;

class ScreensPictureTest : public LevelPictureTest {
protected:
    using Action = std::function<void(Platform::Engine&)>;

    // Large enough for the labels to read as they would on a desktop.
    void SetUp() override {
        LevelPictureTest::SetUp();
        window->Resize(1280, 720);
    }

    // Plays `level` by `events`, runs each action on the first frame at or
    // after its level time, and hands over the frame at `seconds`.
    Platform::Picture Shoot(const std::string& level, const std::string& events, double seconds,
                            std::map<double, Action> actions, const std::string& name) {
        Lurkwood::Render::LevelPicture picture(*renderer);
        auto options = Options(level, events);
        options.assetRoot = LURKWOOD_ASSET_DIR;
        double t = 0;
        options.onFrame = [&](const Lurkwood::Session::FrameTiming&) {
            t += Platform::HeadlessDriver::kDefaultFrameTime;
            while (!actions.empty() && actions.begin()->first <= t + 1e-9) {
                actions.begin()->second(Platform::Engine::Get());
                actions.erase(actions.begin());
            }
        };
        Platform::Picture shot;
        picture.Shoot(options, seconds, [&](Platform::Engine& engine) {
            shot = renderer->ReadPicture();
            if (const char* dir = std::getenv("LURKWOOD_PICTURE_DIR"))
                renderer->Screenshot(std::filesystem::path(dir) / (name + ".png"));
            if (onShot) onShot(engine);
        });
        return shot;
    }

    static Lurkwood::Views::ILevel& Level() {
        return *Vantoril::GameCore::ServiceLocator::Get<Lurkwood::Views::ILevel>();
    }
    static PopupController& Popups() {
        return *Vantoril::GameCore::ServiceLocator::Get<Lurkwood::UI::UIController>()
                    ->GetPopupController();
    }
    // The screen rectangle of a shown interface object, by name.
    static Platform::ScreenRect Area(Platform::Engine& engine, const std::string& name) {
        for (auto* rect : engine.FindObjectsOfType<Platform::RectTransform>())
            if (rect->gameObject().ActiveInHierarchy() && rect->gameObject().Name() == name)
                return rect->WorldRect();
        ADD_FAILURE() << "no interface object " << name;
        return {};
    }
    static Vector2 Middle(Platform::Engine& engine, const std::string& name) {
        const auto r = Area(engine, name);
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // Just inside the left edge, half way up: a button's or panel's own colour.
    // The local network filling every request at once and leaving its ads
    // up until they are closed.
    static Platform::AdNetworkSettings InstantAds() {
        Platform::AdNetworkSettings settings;
        settings.fillProbability = 1;
        settings.loadDelaySeconds = 0;
        settings.autoClose = false;
        return settings;
    }
    static Vector2 InsideLeft(Platform::Engine& engine, const std::string& name) {
        const auto r = Area(engine, name);
        return {r.x + 12, r.y + r.height * 0.5f};
    }
    // The result popups come up the way the level's end brings them, with the
    // level still on screen behind them.
    template <class Popup>
    static Action ShowResult(bool won) {
        return [won](Platform::Engine&) {
            auto* data = Level().GetLevelData();
            if (won) data->OnLevelWin(data->Time());
            Popups().Show<Popup>(true, Vantoril::UI::Popups::ShowAction::DismissCurrent);
        };
    }

    std::function<void(Platform::Engine&)> onShot;
};

// Gold of the countdown fill and the lit star marks; green of the Done button.
const Rgb kGold{1.0f, 0.80f, 0.18f};
const Rgb kGreen{0.30f, 0.74f, 0.38f};

TEST_F(ScreensPictureTest, ALevelShowsItsLabelCountdownStarMarksAndDone) {
    Vector2 fill, done, mark;
    onShot = [&](Platform::Engine& engine) {
        fill = Middle(engine, "Fill");
        done = InsideLeft(engine, "DoneBtn");
        mark = Middle(engine, "ThreeStar");
    };
    const auto picture =
        Shoot("1-02", R"([{"t": 0.1, "joystick": [0, 1]}, {"t": 0.8, "joystick": [0, 0]}])", 2.0,
              {}, "level-controls");
    EXPECT_LT(Distance(Patch(picture, fill), kGold), 0.15f) << "the countdown's fill";
    EXPECT_LT(Distance(Patch(picture, done), kGreen), 0.15f) << "the Done button";
    EXPECT_LT(Distance(Patch(picture, mark, 1), kGold), 0.2f) << "the three-star mark, lit";
}

TEST_F(ScreensPictureTest, AWinWithThreeStarsLightsAllThree) {
    std::vector<Vector2> stars;
    onShot = [&](Platform::Engine& engine) {
        for (const char* s : {"Star1", "Star2", "Star3"}) stars.push_back(Middle(engine, s));
    };
    const auto picture = Shoot("1-02", "[]", 4.0, {{0.2, ShowResult<Lurkwood::UI::WinPopup>(true)}},
                               "win-three-stars");
    ASSERT_EQ(stars.size(), 3u);
    for (const Vector2& at : stars) EXPECT_LT(Distance(Patch(picture, at), kGold), 0.15f);
}

TEST_F(ScreensPictureTest, LosePopupSettingsAndTheRatingPromptAreDrawn) {
    struct Case {
        const char* name;
        std::string level;
        Action action;
        double seconds;
    };
    const Case cases[] = {
        {"lose", "1-05", ShowResult<Lurkwood::UI::LosePopup>(false), 1.0},
        {"hint", "1-01", ShowResult<Lurkwood::UI::HintPopup>(false), 1.0},
        {"settings", "1-02",
         [](auto&) {
             Popups().Show<Lurkwood::UI::SettingsPopup>(false);
             Popups().GetPopup<Lurkwood::UI::SettingsPopup>().OnVibrateClicked();  // one off
         },
         0.5},
        {"rating", "1-02", [](auto&) { Popups().Show<Lurkwood::UI::RatePopup>(false); }, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2 panel;
        onShot = [&](Platform::Engine& engine) { panel = InsideLeft(engine, "Panel"); };
        const auto picture = Shoot(c.level, "[]", c.seconds, {{0.2, c.action}}, c.name);
        // The popup's light panel covers the middle of the frame.
        EXPECT_GT(Brightness(Patch(picture, panel, 3)), 0.8f);
    }
}

// The local network's rewarded advertisement, counting down, with the banner
// along the bottom.
TEST_F(ScreensPictureTest, ARewardedAdvertisementCoversEverythingAndTheBannerSitsAtTheBottom) {
    Platform::AdNetworkSettings settings = InstantAds();
    settings.rewardedWatchSeconds = 30;
    Platform::AdNetworkService network(settings);
    network.Initialize("a1b2c3d4e", Platform::AdUnits::All);
    network.LoadBanner(Platform::AdBannerSize::Standard, Platform::AdBannerEdge::Bottom);
    for (int i = 0; i < 400 && !(network.IsRewardedAvailable() && network.IsBannerDisplayed());
         ++i) {
        network.DisplayBanner();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(network.IsRewardedAvailable());
    network.ShowRewarded();
    Vector2 card, banner;
    onShot = [&](Platform::Engine& engine) {
        card = InsideLeft(engine, "Card");
        const auto strip = Area(engine, "Banner");  // between its badge and its label
        banner = {strip.x + strip.width * 0.15f, strip.y + strip.height * 0.5f};
    };
    const auto picture = Shoot(
        "1-02", "[]", 0.5,
        {{0.1,
          [&](Platform::Engine& engine) {
              for (auto* screen : engine.FindObjectsOfType<Vantoril::AdsSystem::StandInAdScreen>())
                  screen->SetNetwork(&network);
          }}},
        "rewarded-ad");
    network.CloseFullScreenAd();
    EXPECT_LT(Distance(Patch(picture, card, 3), {0.24f, 0.46f, 0.86f}), 0.12f) << "the ad's card";
    EXPECT_LT(Brightness(Patch(picture, banner, 2)), 0.2f) << "the banner strip";
    EXPECT_LT(banner.y, 720 * 0.1f);
}

// The local network's interstitial, shown between levels as a window shows
// it: the whole screen, its close button there at once (no countdown), the
// banner along the bottom.
TEST_F(ScreensPictureTest, AnInterstitialCoversEverythingAndCanBeClosedAtOnce) {
    Platform::AdNetworkService network(InstantAds());
    network.Initialize("a1b2c3d4e", Platform::AdUnits::All);
    network.LoadBanner(Platform::AdBannerSize::Standard, Platform::AdBannerEdge::Bottom);
    network.LoadInterstitial();
    for (int i = 0; i < 400 && !(network.IsInterstitialReady() && network.IsBannerDisplayed());
         ++i) {
        network.DisplayBanner();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(network.IsInterstitialReady());
    network.ShowInterstitial();
    Vector2 card, close;
    bool countdownShown = true, closeShown = false;
    onShot = [&](Platform::Engine& engine) {
        card = InsideLeft(engine, "Card");
        for (auto* screen : engine.FindObjectsOfType<Vantoril::AdsSystem::StandInAdScreen>()) {
            countdownShown = screen->countdown->gameObject().ActiveInHierarchy();
            closeShown = screen->closeBtn->gameObject().ActiveInHierarchy();
            const auto r = screen->closeBtn->GetComponent<Platform::RectTransform>()->WorldRect();
            close = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        }
    };
    const auto picture = Shoot(
        "2-03", "[]", 0.5,
        {{0.1,
          [&](Platform::Engine& engine) {
              for (auto* screen : engine.FindObjectsOfType<Vantoril::AdsSystem::StandInAdScreen>())
                  screen->SetNetwork(&network);
          }}},
        "interstitial-ad");
    network.CloseFullScreenAd();
    EXPECT_LT(Distance(Patch(picture, card, 3), {0.24f, 0.46f, 0.86f}), 0.12f) << "the ad's card";
    EXPECT_FALSE(countdownShown) << "an interstitial has no watch time";
    ASSERT_TRUE(closeShown);
    EXPECT_GT(Brightness(Patch(picture, close, 2)), 0.8f) << "the close button's cross";
}

// Held upright, a full-screen advertisement's card lies whole inside the
// narrow window, its colour at both of its side edges, and its close button
// is on screen; in a landscape window too.
TEST_F(ScreensPictureTest, AFullScreenAdvertisementsCardFitsTheWindowWhicheverWayItIsHeld) {
    struct Case {
        const char* name;
        int width, height;
    };
    for (const Case& c : {Case{"portrait-interstitial-ad", 720, 1280},
                          Case{"landscape-interstitial-ad", 1280, 720}}) {
        SCOPED_TRACE(c.name);
        window->Resize(c.width, c.height);
        Platform::AdNetworkService network(InstantAds());
        network.Initialize("a1b2c3d4e", Platform::AdUnits::All);
        network.LoadInterstitial();
        for (int i = 0; i < 400 && !network.IsInterstitialReady(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(network.IsInterstitialReady());
        network.ShowInterstitial();
        Platform::ScreenRect card, close;
        onShot = [&](Platform::Engine& engine) {
            card = Area(engine, "Card");
            close = Area(engine, "CloseBtn");
        };
        const auto picture =
            Shoot("1-02", "[]", 0.5,
                  {{0.1,
                    [&](Platform::Engine& engine) {
                        for (auto* screen :
                             engine.FindObjectsOfType<Vantoril::AdsSystem::StandInAdScreen>())
                            screen->SetNetwork(&network);
                    }}},
                  c.name);
        network.CloseFullScreenAd();
        EXPECT_GE(card.x, 0);
        EXPECT_LE(card.x + card.width, c.width);
        EXPECT_GT(card.width, c.width * 0.5f) << "large enough to read";
        for (const float fx : {0.02f, 0.98f})
            EXPECT_LT(
                Distance(Patch(picture, {card.x + card.width * fx, card.y + card.height / 2}, 2),
                         {0.24f, 0.46f, 0.86f}),
                0.12f)
                << "the card's colour near its edge at " << fx;
        EXPECT_GE(close.x, 0);
        EXPECT_LE(close.x + close.width, c.width);
        EXPECT_LE(close.y + close.height, c.height);
    }
}

}  // namespace
}  // namespace GameRenderTests
