// A level played through the window loop and ended by the window: the
// close (or SDL_QUIT) pauses the application first, the game saves what it
// held only in memory, and the run ends as a quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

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

// The window's loop with nothing to draw into.
class UndrawnWindow final : public Platform::IFrameDriver {
public:
    explicit UndrawnWindow(Platform::Engine& engine) : loop(engine, sink, Settings()) {}
    void StepFrame() override { loop.StepFrame(); }
    bool QuitRequested() const override { return loop.QuitRequested(); }

private:
    static Platform::WindowLoopSettings Settings() {
        Platform::WindowLoopSettings settings;
        settings.fixedFrameSeconds = 1.0f / 60.0f;
        return settings;
    }
    NullSink sink;
    Platform::WindowDriver loop;
};

class WindowQuitTest : public ::testing::TestWithParam<Uint32> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        dir = std::filesystem::temp_directory_path() /
              ("lurkwood-window-quit-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    Platform::LogCapture log;
};

// After `kFramesBeforeClose` frames of the level the music goes off in
// memory, the way the settings screen turns it off (no save of its own),
// and the window closes.
TEST_P(WindowQuitTest, SavesWhatOnlyMemoryHeldBeforeTheRunEnds) {
    constexpr std::uint64_t kFramesBeforeClose = 40;
    Lurkwood::Session::RunOptions options;
    options.assetRoot = LURKWOOD_ASSET_DIR;
    options.dataDir = dir;
    options.levelId = "1-02";
    options.realAnalytics = false;
    options.frameDriver = [](Platform::Engine& engine) {
        return std::make_unique<UndrawnWindow>(engine);
    };
    std::uint64_t levelFrames = 0;
    options.onFrame = [&](const Lurkwood::Session::FrameTiming&) {
        if (++levelFrames != kFramesBeforeClose) return;
        GameData::SetMusic(false);
        SDL_Event e{};
        e.type = GetParam();
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&e);
    };
    const auto result = Lurkwood::Session::RunLevel(options);

    EXPECT_EQ(result.endedBy, Lurkwood::Session::EndReason::Quit);
    // The turn that sees the close steps no frame of its own.
    EXPECT_EQ(result.frames, kFramesBeforeClose);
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
