#pragma once
// An engine on a default portrait screen (1080 x 2340, so the stick's full
// tilt and the swipe distance are both 108 pixels, and a tap lasts up to 15
// frames), with the input applied one frame at a time.
#include <memory>

#include "platform/input/Input.hpp"
#include "platform/render/Screen.hpp"
#include "support/EngineFixture.hpp"

namespace InputTests {

using namespace Platform;

inline constexpr float kStickRadiusPixels = 108;
inline constexpr float kSwipePixels = 54;

class InputTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        Screen::Reset();
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }
    void Frame() { StepFrames(1); }
};

}  // namespace InputTests
