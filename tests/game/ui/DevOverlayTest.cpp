// The development overlay in a shipped level: a development run keeps it, its
// buttons end the level with the chosen result and its lines follow the
// play; an ordinary run has no overlay and none of its buttons can be
// reached.
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/DevelopmentMode.hpp"
#include "game/views/ShippedLevelFixture.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Text.hpp"

namespace GameUiTests {
namespace {

using Vantoril::UI::DevelopmentMode;

class DevOverlayTest : public GameViewsTests::ShippedLevelTest {
protected:
    void TearDown() override {
        DevelopmentMode::SetEnabled(false);
        ShippedLevelTest::TearDown();
    }
    // The overlay's lines, as shown on the frame the run's hook sees.
    static std::string StatsShown() {
        for (auto* text : Platform::Engine::Get().FindObjectsOfType<Platform::Text>())
            if (text->gameObject().Name() == "Stats" && text->gameObject().ActiveInHierarchy())
                return text->GetText();
        return "(no overlay)";
    }
};

constexpr const char* kMoveThenWinTwo = R"([
    {"t": 0.1, "joystick": [0, 1]}, {"t": 0.6, "joystick": [0, 0]},
    {"t": 1.0, "click": "Win2"}])";

TEST_F(DevOverlayTest, StaysWithDevAndEndsTheLevelByItsButtonsRemovesItselfWithout) {
    struct Case {
        bool dev;
        const char* outcome;
        int stars;
    };
    for (const Case& c : {Case{true, "win", 2}, Case{false, "none", 0}}) {
        SCOPED_TRACE(c.dev ? "--dev" : "a shipped run");
        DevelopmentMode::SetEnabled(c.dev);
        std::string during;
        int frame = 0;
        auto options = Options("1-02", kMoveThenWinTwo);
        options.assetRoot = LURKWOOD_ASSET_DIR;
        options.maxSeconds = 5;
        options.onFrame = [&](const Lurkwood::Session::FrameTiming&) {
            if (++frame == 50) during = StatsShown();  // in the player phase
        };
        const auto result = Lurkwood::Session::RunLevel(options);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.stars, c.stars);
        if (c.dev) {
            EXPECT_NE(during.find("fps"), std::string::npos) << during;
            EXPECT_NE(during.find("level 1-02"), std::string::npos) << during;
            EXPECT_NE(during.find("player phase"), std::string::npos) << during;
            EXPECT_NE(during.find("s left"), std::string::npos) << during;
        } else {
            EXPECT_EQ(during, "(no overlay)");
            EXPECT_TRUE(
                log.Contains(Platform::LogLevel::Error,
                             "script click at t=1.000: no button 'Win2' a pointer can reach"));
        }
    }
}

}  // namespace
}  // namespace GameUiTests
