/*
 * Checks the screen's size and safe area, which are static and so shared by all tests in the
 * program, and the event raised when the size changes. Tests set values and read back what remains
 * after clamping and clipping. Because the state outlives a test, it is reset once a test is done
 * with it.
 */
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
    // The width is cut from 1080 to 800, and the height to the 600 - 100 = 500 left below y 100.
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 100, 800, 500}));
    Screen::SetSafeArea({-50, 700, 100, 100});
    // From x -50 to 50 only 0 to 50 is on screen; y 700 lies past the edge, so it stops at 600
    // with no height.
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 600, 50, 0}));
}

}  // namespace
}  // namespace RenderTests

namespace RenderTests {
namespace {

TEST(ScreenSizeChangedTest, IsRaisedOnlyWhenTheSizeChanges) {
    Platform::Screen::Reset();
    int raised = 0;
    int owner = 0;
    Platform::Screen::SizeChanged() += Platform::Listener<>(&owner, "count", [&] { ++raised; });
    Platform::Screen::SetSize(1280, 720);
    Platform::Screen::SetSize(1280, 720);
    EXPECT_EQ(raised, 1);
    Platform::Screen::SetSize(0, 720);  // taken as 1 x 720
    Platform::Screen::SetSize(-5, 720);
    EXPECT_EQ(raised, 2);
    Platform::Screen::Reset();
    Platform::Screen::Reset();
    EXPECT_EQ(raised, 3);
    // The event is static while the listener captures locals by reference, so it must go before
    // they do.
    Platform::Screen::SizeChanged().RemoveOwner(&owner);
}

}  // namespace
}  // namespace RenderTests
