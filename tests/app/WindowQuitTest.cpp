// A level played through the window loop and ended by the window: the
// close (or SDL_QUIT) pauses the application first, the game saves what it
// held only in memory, and the run ends as a quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "framework/core/ServiceLocator.hpp"
#include "framework/data/GameData.hpp"
#include "game/session/LevelRun.hpp"
#include "platform/app/WindowDriver.hpp"
#include "platform/log/Log.hpp"

namespace {

using Vantoril::DataStorage::GameData;

class NullSink final : public Platform::IFrameSink {
public:
    void Render() override {}
    void Present() override {}
};

// Plays `framesBeforeClose` frames, turns the music off in memory the way
// the settings screen does (no save of its own), then the window closes.
class ClosingLoop final : public Lurkwood::Session::IRunLoop {
public:
    ClosingLoop(Uint32 closeEvent, int framesBeforeClose)
        : closeEvent(closeEvent), framesBeforeClose(framesBeforeClose) {}
    void Begin(Platform::Engine& engine) override {
        Platform::WindowLoopSettings settings;
        settings.fixedFrameSeconds = 1.0f / 60.0f;
        driver = std::make_unique<Platform::WindowDriver>(engine, sink, settings);
    }
    bool StepFrame() override {
        if (++frames == framesBeforeClose) {
            GameData::SetMusic(false);
            SDL_Event e{};
            e.type = closeEvent;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            SDL_PushEvent(&e);
        }
        return driver->Frame();
    }
    void End() override { driver.reset(); }

    NullSink sink;
    std::unique_ptr<Platform::WindowDriver> driver;
    Uint32 closeEvent;
    int framesBeforeClose;
    int frames = 0;
};

class WindowQuitTest : public ::testing::TestWithParam<Uint32> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Vantoril::GameCore::ServiceLocator::Clear();
        dir = std::filesystem::temp_directory_path() /
              ("lurkwood-window-quit-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        Vantoril::GameCore::ServiceLocator::Clear();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    Platform::LogCapture log;
};

TEST_P(WindowQuitTest, SavesWhatOnlyMemoryHeldBeforeTheRunEnds) {
    ClosingLoop loop(GetParam(), 40);
    Lurkwood::Session::RunOptions options;
    options.assetRoot = LURKWOOD_ASSET_DIR;
    options.dataDir = dir;
    options.levelId = "1-02";
    options.realAnalytics = false;
    options.loop = &loop;
    const auto result = Lurkwood::Session::RunLevel(options);

    EXPECT_EQ(result.endedBy, Lurkwood::Session::EndReason::Quit);
    // The turn that sees the close steps no frame of its own.
    EXPECT_EQ(result.frames, 39u);
    EXPECT_EQ(result.outcome, "none");
    ASSERT_TRUE(result.stored.contains("MUSIC")) << result.stored.dump(2);
    EXPECT_EQ(result.stored["MUSIC"]["value"], false) << result.stored.dump(2);
}

INSTANTIATE_TEST_SUITE_P(Close, WindowQuitTest,
                         ::testing::Values(Uint32{SDL_WINDOWEVENT}, Uint32{SDL_QUIT}),
                         [](const auto& info) {
                             return info.param == SDL_QUIT ? "QuitEvent" : "WindowClose";
                         });

}  // namespace
