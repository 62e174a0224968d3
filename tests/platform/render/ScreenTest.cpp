#include <gtest/gtest.h>

#include "platform/render/Screen.hpp"

namespace RenderTests {
namespace {

using namespace Platform;

class ScreenTest : public ::testing::Test {
protected:
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, DefaultsToAPortraitPhone) {
    Screen::Reset();
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 2340);
    EXPECT_NEAR(Screen::Aspect(), 9.0f / 19.5f, 1e-6f);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 1080, 2340}));
}

TEST_F(ScreenTest, DegenerateSizesStayUsable) {
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::Width(), 1);
    EXPECT_EQ(Screen::Height(), 1);
    EXPECT_FLOAT_EQ(Screen::Aspect(), 1);
}

TEST_F(ScreenTest, SafeAreaIsClippedToTheScreen) {
    Screen::SetSafeArea({0, 100, 1080, 2140});
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 100, 1080, 2140}));
    // The window shrank below the area that was set for the phone.
    Screen::SetSize(800, 600);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 100, 800, 500}));
    Screen::SetSafeArea({-50, 700, 100, 100});
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 600, 50, 0}));
}

}  // namespace
}  // namespace RenderTests
