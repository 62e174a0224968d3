// The window loop tells its sink how long each frame worked, before it is
// shown: the game's step and the drawing count, a wait for the display
// does not. An automatic render scale follows that time, so a display that
// holds frames to its refresh must not read as a slow machine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/app/WindowDriver.hpp"
#include "platform/scene/Component.hpp"
#include "support/EngineFixture.hpp"

namespace AppTests {
namespace {

using namespace std::chrono_literals;

// Drawing takes 20 ms; showing the frame waits 300 ms for the display.
class SlowDisplaySink final : public Platform::IFrameSink {
public:
    void Render() override { std::this_thread::sleep_for(20ms); }
    void Present() override { std::this_thread::sleep_for(300ms); }
    void Worked(double seconds) override { worked.push_back(seconds); }
    std::vector<double> worked;
};

// A game whose step takes 10 ms.
class SlowStep final : public Platform::Component {
public:
    void Update() override { std::this_thread::sleep_for(10ms); }
};

class WindowFrameWorkTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        EngineTest::SetUp();
    }
};

TEST_F(WindowFrameWorkTest, EachFrameReportsItsStepAndDrawingButNotTheWaitToShowIt) {
    Create("Game")->AddComponent<SlowStep>();
    SlowDisplaySink sink;
    Platform::WindowDriver driver(*engine, sink);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(driver.Frame());
    ASSERT_EQ(sink.worked.size(), 3u);
    for (double seconds : sink.worked) {
        EXPECT_GE(seconds, 0.030);
        EXPECT_LT(seconds, 0.250) << "the wait for the display was counted";
    }
}

}  // namespace
}  // namespace AppTests
