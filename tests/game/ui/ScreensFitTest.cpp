// Every screen of a level, shown on windows of every shape (a phone held
// upright, a landscape window, a 4:3 one, an ultra-wide one): nothing a
// player should see may fall outside the window, and text keeps a size a
// player can read.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/core/ServiceLocator.hpp"
#include "game/ui/HintPopup.hpp"
#include "game/ui/LevelSelectPopup.hpp"
#include "game/ui/LosePopup.hpp"
#include "game/ui/MainPopup.hpp"
#include "game/ui/PopupController.hpp"
#include "game/ui/RatePopup.hpp"
#include "game/ui/SettingsPopup.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/WinPopup.hpp"
#include "game/views/ILevel.hpp"
#include "game/views/ShippedLevelFixture.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace GameUiTests {
namespace {

using Lurkwood::UI::PopupController;
using Vantoril::UI::Popups::BasePopup;
using Vantoril::UI::Popups::ShowAction;

PopupController& Popups() {
    return *Vantoril::GameCore::ServiceLocator::Get<Lurkwood::UI::UIController>()
                ->GetPopupController();
}

// Under a mask, a graphic may scroll out of sight on purpose.
bool UnderMask(const Platform::GameObject& object, const Platform::GameObject& popup) {
    for (const Platform::GameObject* o = object.Parent(); o && o != &popup; o = o->Parent())
        if (o->GetComponent<Platform::RectMask>()) return true;
    return false;
}

struct Finding {
    std::vector<std::string> cut;     // graphics reaching outside the window
    float smallestTextPixels = 1e9f;  // the smallest label's line height
};

Finding Inspect(const BasePopup& popup) {
    Finding found;
    const float w = static_cast<float>(Platform::Screen::Width());
    const float h = static_cast<float>(Platform::Screen::Height());
    const Platform::GameObject& root = popup.gameObject();
    for (auto* g : root.GetComponentsInChildren<Platform::Graphic>(false)) {
        if (!g->Enabled() || UnderMask(g->gameObject(), root)) continue;
        const auto* rt = g->GetComponent<Platform::RectTransform>();
        if (!rt) continue;
        const Platform::ScreenRect r = rt->WorldRect();
        if (r.width <= 0 || r.height <= 0) continue;
        constexpr float slack = 1;
        if (r.x < -slack || r.y < -slack || r.x + r.width > w + slack || r.y + r.height > h + slack)
            found.cut.push_back(g->gameObject().Name() + " at " + std::to_string(int(r.x)) + "," +
                                std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) +
                                "x" + std::to_string(int(r.height)));
        if (auto* text = dynamic_cast<Platform::Text*>(g); text && !text->GetText().empty())
            found.smallestTextPixels =
                std::min(found.smallestTextPixels, text->fontSize * rt->WorldScale().y);
    }
    return found;
}

class ScreensFitTest : public GameViewsTests::ShippedLevelTest {
protected:
    void TearDown() override {
        Platform::Screen::SetSize(Platform::Screen::kDefaultWidth,
                                  Platform::Screen::kDefaultHeight);
        ShippedLevelTest::TearDown();
    }
};

template <class Popup>
void ShowOnly() {
    Popups().Show<Popup>(false, ShowAction::DismissCurrent);
}

TEST_F(ScreensFitTest, EveryScreenFitsWindowsHeldUprightWideSquareAndUltraWide) {
    struct Shape {
        int width, height;
    };
    const Shape shapes[] = {{720, 1280}, {1280, 720}, {1024, 768}, {2560, 1080}, {1080, 2340}};
    struct Screen {
        const char* name;
        std::function<void()> show;
        std::function<BasePopup&()> popup;
    };
    const std::vector<Screen> screens = {
        {"in-level controls and skin buttons", [] {},
         [] { return std::ref(Popups().GetPopup<Lurkwood::UI::MainPopup>()); }},
        {"win",
         [] {
             auto* data =
                 Vantoril::GameCore::ServiceLocator::Get<Lurkwood::Views::ILevel>()->GetLevelData();
             data->OnLevelWin(data->Time());
             ShowOnly<Lurkwood::UI::WinPopup>();
         },
         [] { return std::ref(Popups().GetPopup<Lurkwood::UI::WinPopup>()); }},
        {"lose", ShowOnly<Lurkwood::UI::LosePopup>,
         [] { return std::ref(Popups().GetPopup<Lurkwood::UI::LosePopup>()); }},
        {"hint", ShowOnly<Lurkwood::UI::HintPopup>,
         [] { return std::ref(Popups().GetPopup<Lurkwood::UI::HintPopup>()); }},
        {"settings", ShowOnly<Lurkwood::UI::SettingsPopup>,
         [] { return std::ref(Popups().GetPopup<Lurkwood::UI::SettingsPopup>()); }},
        {"rating", ShowOnly<Lurkwood::UI::RatePopup>,
         [] { return std::ref(Popups().GetPopup<Lurkwood::UI::RatePopup>()); }},
        {"level list", ShowOnly<Lurkwood::UI::LevelSelectPopup>,
         [] { return std::ref(Popups().GetPopup<Lurkwood::UI::LevelSelectPopup>()); }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
        Platform::Screen::SetSize(shape.width, shape.height);
        // Each screen comes up in turn and is looked at once its show
        // animation has long ended.
        std::map<int, std::function<void()>> steps;
        const int frames = 90;
        for (std::size_t i = 0; i < screens.size(); ++i) {
            const int at = 30 + static_cast<int>(i) * frames;
            steps[at] = screens[i].show;
            steps[at + frames - 1] = [&, i] {
                SCOPED_TRACE(screens[i].name);
                const Finding found = Inspect(screens[i].popup());
                EXPECT_TRUE(found.cut.empty()) << testing::PrintToString(found.cut);
                // A label under 14 pixels is hard to read on any display.
                EXPECT_GE(found.smallestTextPixels, 14.0f);
            };
        }
        int frame = 0, checked = 0;
        auto options = Options("1-01", "[]");
        options.assetRoot = LURKWOOD_ASSET_DIR;
        options.maxSeconds =
            (steps.rbegin()->first + 5) * Platform::HeadlessDriver::kDefaultFrameTime;
        options.onFrame = [&](const Lurkwood::Session::FrameTiming&) {
            if (auto it = steps.find(frame++); it != steps.end()) {
                it->second();
                ++checked;
            }
        };
        Lurkwood::Session::RunLevel(options);
        EXPECT_EQ(checked, static_cast<int>(steps.size())) << "every screen was looked at";
    }
}

}  // namespace
}  // namespace GameUiTests
