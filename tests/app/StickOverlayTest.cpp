// The on-screen stick drawn over the scene while the mouse holds it: the
// knob shows where the pointer dragged it and goes with the release.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "game/render/LevelPictureFixture.hpp"
#include "platform/app/WindowDriver.hpp"
#include "platform/app/WindowFrames.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Picture.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/Window.hpp"
#include "platform/scene/Engine.hpp"

namespace {

using Platform::Vector2;

// Mean of the three channels scaled to 0..1, alpha left out; the thresholds in the test are in
// this unit.
float Brightness(const Platform::Rgba8& p) {
    return (p.r + p.g + p.b) / (3 * 255.0f);
}

class StickOverlayTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 240;

    void SetUp() override {
        // SDL picks its video driver when video starts, so this has to come before the window is
        // made.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        GameRenderTests::PauseLeakChecks();
        window = std::make_unique<Platform::Window>(Platform::WindowOptions{
            .title = "stick", .width = kWidth, .height = kHeight, .vsync = false, .hidden = true});
        renderer = std::make_unique<Platform::Renderer>(Platform::Renderer::ForWindow(*window));
        engine = std::make_unique<Platform::Engine>();
        frames = std::make_unique<Platform::WindowFrames>(*window, *renderer, *engine);
        Platform::WindowLoopSettings settings;
        // A fixed step makes a frame the same length however slow the machine is.
        settings.fixedFrameSeconds = 1.0f / 60.0f;
        driver = std::make_unique<Platform::WindowDriver>(*engine, *frames, settings);
        // Drops what the setup has queued, so the frames see only the events a test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // Users go before what they were built on: the driver before the frames, the frames before
        // engine, renderer and window. Left to the destructors, this would happen only after the
        // leak checks are back on.
        driver.reset();
        frames.reset();
        engine.reset();
        renderer.reset();
        window.reset();
        Platform::Screen::Reset();
        GameRenderTests::ResumeLeakChecks();
    }
    // Queues an event for the next Frame() to take; nothing happens before that. Any type but a
    // motion is filled in as a left button event.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            // A motion carries the buttons held during it; this marks it as a drag with the left
            // one.
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // The pixel at window coordinates (x, y), y down as SDL gives them.
    float At(int x, int y) { return Brightness(renderer->ReadPicture().At(x, kHeight - 1 - y)); }

    std::unique_ptr<Platform::Window> window;
    std::unique_ptr<Platform::Renderer> renderer;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::WindowFrames> frames;
    std::unique_ptr<Platform::WindowDriver> driver;
};

TEST_F(StickOverlayTest, TheKnobFollowsTheDragAndGoesWithTheRelease) {
    // Full tilt is a tenth of the shorter side: 24 pixels.
    const int x = 160, y = 120, tilt = 24;
    driver->Frame();
    // Taken before the touch, as the reference for the comparisons below, which allow for whatever
    // the scene shows there.
    const float background = At(x + tilt, y);

    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    Mouse(SDL_MOUSEMOTION, x + tilt, y);
    driver->Frame();
    ASSERT_TRUE(Platform::Input::Current().OnScreenStickHeld());
    EXPECT_GT(At(x + tilt, y), background + 0.15f) << "the knob under the pointer";
    EXPECT_GT(At(x - tilt / 2, y), background + 0.02f) << "the base around where it touched";
    EXPECT_LT(At(x - tilt / 2, y), At(x + tilt, y)) << "fainter than the knob";
    // 72 pixels from the touch, three times the full tilt.
    EXPECT_NEAR(At(x + 3 * tilt, y), background, 0.02f) << "nothing beyond the rim";

    Mouse(SDL_MOUSEBUTTONUP, x + tilt, y);
    driver->Frame();
    EXPECT_NEAR(At(x + tilt, y), background, 0.02f);
}

}  // namespace
