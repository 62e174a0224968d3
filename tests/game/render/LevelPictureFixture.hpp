#pragma once
// Picture tests: shipped levels played headless-style and drawn in one
// off-screen window (SDL's offscreen driver, Mesa's software renderer), so
// they need no display. The window is shared by the suite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/GameComponents.hpp"
#include "game/render/LevelPicture.hpp"
#include "game/views/ShippedLevelFixture.hpp"
#include "platform/render/Picture.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/Window.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define LURKWOOD_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LURKWOOD_LSAN 1
#endif
#endif
#ifdef LURKWOOD_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace GameRenderTests {

// Mesa's driver keeps a few allocations of its own for the life of the
// process and is unloaded before the leak check runs, so they cannot be
// named in a suppression. The picture tests leave leak checking off while
// they hold the GL context; the same game and render code runs under the
// leak check in every headless test.
// Nor can the leak check stop the software renderer's worker threads at
// exit: under it, the renderer draws on the calling thread.
inline void PauseLeakChecks() {
#ifdef LURKWOOD_LSAN
    setenv("LP_NUM_THREADS", "0", 1);
    __lsan_disable();
#endif
}
inline void ResumeLeakChecks() {
#ifdef LURKWOOD_LSAN
    __lsan_enable();
#endif
}

// An sRGB colour as 0..1 floats, for distances between colours.
struct Rgb {
    float r = 0, g = 0, b = 0;
};

inline Rgb ToRgb(const Platform::Rgba8& p) {
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f};
}
inline Rgb ToRgb(const Platform::Color& c) {
    return {c.r, c.g, c.b};
}
inline float Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}
// The colour's hue direction, so lit and shaded sides of one colour agree.
inline Rgb Chroma(const Rgb& c) {
    const float sum = c.r + c.g + c.b + 1e-4f;
    return {c.r / sum, c.g / sum, c.b / sum};
}
inline float Brightness(const Rgb& c) {
    return (c.r + c.g + c.b) / 3;
}

// The mean of a square of pixels around (x, y), bottom-left origin.
inline Rgb Patch(const Platform::Picture& picture, const Platform::Vector2& at, int half = 2) {
    Rgb sum;
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            const Rgb p =
                ToRgb(picture.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy));
            sum.r += p.r;
            sum.g += p.g;
            sum.b += p.b;
            ++n;
        }
    return {sum.r / n, sum.g / n, sum.b / n};
}

class LevelPictureTest : public GameViewsTests::ShippedLevelTest {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    static void SetUpTestSuite() {
        // Never a real display: the pictures must not depend on one.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        PauseLeakChecks();
        Lurkwood::RegisterGameComponents();
        window =
            std::make_unique<Platform::Window>(Platform::WindowOptions{.title = "picture tests",
                                                                       .width = kWidth,
                                                                       .height = kHeight,
                                                                       .resizable = true,
                                                                       .vsync = false,
                                                                       .hidden = true});
        renderer = std::make_unique<Platform::Renderer>(Platform::Renderer::ForWindow(*window));
    }
    static void TearDownTestSuite() {
        renderer.reset();
        window.reset();
        Platform::Screen::Reset();
        ResumeLeakChecks();
    }
    void SetUp() override {
        GameViewsTests::ShippedLevelTest::SetUp();
        window->Resize(kWidth, kHeight);
    }

    // Plays `level` standing still for `seconds` and hands over that frame.
    void Shoot(const std::string& level, double seconds,
               const std::function<void(Platform::Engine&)>& shot, const std::string& skin = "",
               const std::string& events = "[]") {
        Lurkwood::Render::LevelPicture picture(*renderer);
        picture.skin = skin;
        auto options = Options(level, events);
        options.assetRoot = LURKWOOD_ASSET_DIR;
        picture.Shoot(options, seconds, shot);
    }

    static std::unique_ptr<Platform::Window> window;
    static std::unique_ptr<Platform::Renderer> renderer;
};

inline std::unique_ptr<Platform::Window> LevelPictureTest::window;
inline std::unique_ptr<Platform::Renderer> LevelPictureTest::renderer;

}  // namespace GameRenderTests
