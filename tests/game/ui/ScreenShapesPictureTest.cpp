// The screens drawn off-screen on windows of other shapes than the landscape
// one they were first laid out for: a phone held upright, and an ultra-wide
// window; and the loading screen, upright and wide. Each picture is checked
// where a player would look; with LURKWOOD_PICTURE_DIR set they are written
// there as PNGs (the README's pictures come from that).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/LevelData.hpp"
#include "game/render/LevelPictureFixture.hpp"
#include "game/ui/HintPopup.hpp"
#include "game/ui/LevelSelectPopup.hpp"
#include "game/ui/LosePopup.hpp"
#include "game/ui/PopupController.hpp"
#include "game/ui/RatePopup.hpp"
#include "game/ui/SceneReload.hpp"
#include "game/ui/SettingsPopup.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/WinPopup.hpp"
#include "game/views/ILevel.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/ui/RectTransform.hpp"

namespace GameRenderTests {
namespace {

using Lurkwood::UI::PopupController;
using Platform::Vector2;
using Vantoril::UI::Popups::ShowAction;

class ScreenShapesPictureTest : public LevelPictureTest {
protected:
    using Action = std::function<void(Platform::Engine&)>;

    // Plays `level` standing still, runs each action on the first frame at
    // or after its level time, and hands over the frame at `seconds`.
    Platform::Picture Shoot(const std::string& level, double seconds,
                            std::map<double, Action> actions, const std::string& name) {
        Lurkwood::Render::LevelPicture picture(*renderer);
        auto options = Options(level, "[]");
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
                renderer->Screenshot(std::filesystem::path(dir) / ("screen-" + name + ".png"));
            if (onShot) onShot(engine);
        });
        return shot;
    }

    static PopupController& Popups() {
        return *Vantoril::GameCore::ServiceLocator::Get<Lurkwood::UI::UIController>()
                    ->GetPopupController();
    }
    static Platform::ScreenRect Area(Platform::Engine& engine, const std::string& name) {
        for (auto* rect : engine.FindObjectsOfType<Platform::RectTransform>())
            if (rect->gameObject().ActiveInHierarchy() && rect->gameObject().Name() == name)
                return rect->WorldRect();
        ADD_FAILURE() << "no interface object " << name;
        return {};
    }
    static Vector2 Inside(const Platform::ScreenRect& r, float fx, float fy) {
        return {r.x + r.width * fx, r.y + r.height * fy};
    }
    template <class Popup>
    static Action Show(bool won = false) {
        return [won](Platform::Engine&) {
            if (won) {
                auto* data = Vantoril::GameCore::ServiceLocator::Get<Lurkwood::Views::ILevel>()
                                 ->GetLevelData();
                data->OnLevelWin(data->Time());
            }
            Popups().Show<Popup>(true, ShowAction::DismissCurrent);
        };
    }

    std::function<void(Platform::Engine&)> onShot;
};

const Rgb kGold{1.0f, 0.80f, 0.18f};

// Upright, each popup's light panel lies whole inside the narrow window, its
// left and right edges both on screen.
TEST_F(ScreenShapesPictureTest, EveryPopupFitsAPhoneHeldUpright) {
    struct Case {
        const char* name;
        const char* level;
        Action action;
        const char* panel;
        double seconds = 1.5;  // a win's stars and buttons come up one by one
    };
    const Case cases[] = {
        {"portrait-win", "1-02", Show<Lurkwood::UI::WinPopup>(true), "Panel", 4.0},
        {"portrait-lose", "1-05", Show<Lurkwood::UI::LosePopup>(), "Panel"},
        {"portrait-hint", "1-01", Show<Lurkwood::UI::HintPopup>(), "Panel"},
        {"portrait-settings", "1-02", Show<Lurkwood::UI::SettingsPopup>(), "Panel"},
        {"portrait-rating", "1-02", Show<Lurkwood::UI::RatePopup>(), "Panel"},
    };
    window->Resize(720, 1280);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::ScreenRect panel;
        onShot = [&](Platform::Engine& engine) { panel = Area(engine, c.panel); };
        const auto picture = Shoot(c.level, c.seconds, {{0.2, c.action}}, c.name);
        EXPECT_GE(panel.x, 0);
        EXPECT_LE(panel.x + panel.width, 720);
        EXPECT_GT(panel.width, 720 * 0.6f) << "large enough to read";
        for (float fx : {0.03f, 0.97f})
            EXPECT_GT(Brightness(Patch(picture, Inside(panel, fx, 0.5f), 2)), 0.8f)
                << "the panel's own colour near its edge at " << fx;
    }
}

// The in-level controls and the level list, upright: the countdown's fill,
// and the list's chapter blocks across the window with room at both sides.
TEST_F(ScreenShapesPictureTest, TheControlsAndTheLevelListFitAPhoneHeldUpright) {
    window->Resize(720, 1280);
    Platform::ScreenRect fill, reload, pause, skins;
    onShot = [&](Platform::Engine& engine) {
        fill = Area(engine, "Fill");
        reload = Area(engine, "ReloadBtn");
        pause = Area(engine, "PauseBtn");
        skins = Area(engine, "ChangeSkin");
    };
    auto picture = Shoot("1-02", 1.0, {}, "portrait-level-controls");
    // Between the bar's start and its first star mark.
    EXPECT_LT(Distance(Patch(picture, Inside(fill, 0.1f, 0.5f)), kGold), 0.15f);
    for (const auto* r : {&reload, &pause, &skins}) {
        EXPECT_GE(r->x, 0);
        EXPECT_LE(r->x + r->width, 720);
        EXPECT_LE(r->y + r->height, 1280);
    }

    Platform::ScreenRect list;
    onShot = [&](Platform::Engine& engine) { list = Area(engine, "List"); };
    picture =
        Shoot("1-02", 1.5, {{0.2, Show<Lurkwood::UI::LevelSelectPopup>()}}, "portrait-level-list");
    EXPECT_GE(list.x, 0);
    EXPECT_LE(list.x + list.width, 720);
    EXPECT_GT(list.width, 720 * 0.6f);
}

// In a landscape window the list's column stands in the middle, whole from
// its header with the way back down to its switches.
TEST_F(ScreenShapesPictureTest, TheLevelListStandsWholeInALandscapeWindow) {
    window->Resize(1280, 720);
    Platform::ScreenRect back, music, vibrate;
    onShot = [&](Platform::Engine& engine) {
        back = Area(engine, "Back");
        music = Area(engine, "Music");
        vibrate = Area(engine, "Vibrate");
    };
    const auto picture =
        Shoot("1-02", 1.5, {{0.2, Show<Lurkwood::UI::LevelSelectPopup>()}}, "landscape-level-list");
    EXPECT_LE(back.y + back.height, 720);
    EXPECT_GE(music.y, 0);
    EXPECT_GE(music.x, 0);
    EXPECT_LE(vibrate.x + vibrate.width, 1280);
    EXPECT_GT(music.height, 40) << "large enough to press";
    // The way back is drawn: its light arrow on the dark disc.
    EXPECT_GT(Brightness(Patch(picture, Inside(back, 0.5f, 0.5f), 1)), 0.8f);
}

// On an ultra-wide window the popup keeps its height inside the window.
TEST_F(ScreenShapesPictureTest, AWinFitsAnUltraWideWindow) {
    window->Resize(1680, 720);
    Platform::ScreenRect panel;
    onShot = [&](Platform::Engine& engine) { panel = Area(engine, "Panel"); };
    const auto picture =
        Shoot("1-02", 4.0, {{0.2, Show<Lurkwood::UI::WinPopup>(true)}}, "ultrawide-win");
    EXPECT_GE(panel.y, 0);
    EXPECT_LE(panel.y + panel.height, 720);
    EXPECT_GT(Brightness(Patch(picture, Inside(panel, 0.5f, 0.03f), 2)), 0.8f)
        << "the panel's bottom edge is on screen";
}

// A reload brings the loading screen up over the level: its title and its
// bar, filled part way in gold, whatever the window's shape.
TEST_F(ScreenShapesPictureTest, TheLoadingScreenShowsItsTitleAndItsBarFillingUp) {
    struct Case {
        const char* name;
        int width, height;
    };
    for (const Case& c : {Case{"loading", 1280, 720}, Case{"portrait-loading", 720, 1280}}) {
        SCOPED_TRACE(c.name);
        window->Resize(c.width, c.height);
        Platform::ScreenRect bar, title;
        onShot = [&](Platform::Engine& engine) {
            bar = Area(engine, "LoadingBar");
            title = Area(engine, "LoadingTitle");
        };
        // Half way through the reload's second of loading.
        const auto picture =
            Shoot("1-02", 0.75, {{0.2, [](auto&) { Lurkwood::UI::ReloadGameScene(); }}}, c.name);
        EXPECT_LT(Distance(Patch(picture, Inside(bar, 0.1f, 0.5f)), kGold), 0.15f)
            << "filled at its start";
        EXPECT_GT(Distance(Patch(picture, Inside(bar, 0.9f, 0.5f)), kGold), 0.3f)
            << "not yet at its end";
        EXPECT_GE(bar.x, 0);
        EXPECT_LE(bar.x + bar.width, c.width);
        int white = 0;
        for (float fx = 0.3f; fx <= 0.7f; fx += 0.01f)
            if (Brightness(Patch(picture, Inside(title, fx, 0.5f), 0)) > 0.9f) ++white;
        EXPECT_GT(white, 3) << "the title's letters";
    }
}

}  // namespace
}  // namespace GameRenderTests
