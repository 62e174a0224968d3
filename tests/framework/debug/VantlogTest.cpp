// The program log's joining and formatting rules, and debug arrows.
#include <gtest/gtest.h>

#include "framework/debug/Vantlog.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/DebugDraw.hpp"

using Platform::LogLevel;
using Vantoril::DebugUtils::Vantlog;

namespace {

class VantlogTest : public ::testing::Test {
protected:
    // The drawn lines sit in static state that outlives a test, so each test starts by emptying
    // it; otherwise the exact line counts below would include earlier arrows.
    void SetUp() override { Platform::DebugDraw::Clear(); }
    Platform::LogCapture log;
};

TEST_F(VantlogTest, JoinsValuesAndFillsFormats) {
    struct Case {
        std::function<void()> write;
        LogLevel level;
        std::string expected;
    };
    // The separator goes in only once there is text before it: a leading null or empty value
    // leaves no trace, while an empty one in the middle still gets its place, as in "a, , b". An
    // empty format falls back to its arguments, and a placeholder with no matching argument stays
    // as written.
    const Case cases[] = {
        {[] { Vantlog::Log("a", 2); }, LogLevel::Info, "a, 2"},
        {[] { Vantlog::Log(); }, LogLevel::Info, ""},
        {[] { Vantlog::Log("", "x"); }, LogLevel::Info, "x"},
        {[] { Vantlog::Log("a", "", "b"); }, LogLevel::Info, "a, , b"},
        {[] { Vantlog::Log(nullptr, 1.5f, true); }, LogLevel::Info, "1.5, True"},
        {[] { Vantlog::LogError("No audio clip!!!"); }, LogLevel::Error, "No audio clip!!!"},
        {[] { Vantlog::LogFormat("", 42); }, LogLevel::Info, "42"},
        {[] { Vantlog::LogFormat("{1} before {0}", "b", "a"); }, LogLevel::Info, "a before b"},
        {[] { Vantlog::LogErrorFormat("{0} not registered {{literal}}", "X"); }, LogLevel::Error,
         "X not registered {literal}"},
        {[] { Vantlog::LogFormat("missing {3}", 1); }, LogLevel::Info, "missing {3}"},
    };
    for (const auto& c : cases) {
        log.Clear();
        c.write();
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.expected;
        EXPECT_EQ(lines[0].level, c.level) << c.expected;
        EXPECT_EQ(lines[0].text, c.expected);
    }
}

TEST_F(VantlogTest, ArrowHasAShaftAndTwoHeadStrokesPointingBack) {
    Vantlog::DrawArrow({0, 0, 0}, {0, 0, 2}, Platform::Colors::Red);
    const auto lines = Platform::DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].to, Platform::Vector3(0, 0, 2));
    for (int i : {1, 2}) {
        const Platform::Vector3 stroke = lines[i].to - lines[i].from;
        EXPECT_NEAR(glm::length(stroke), 0.25f, 1e-5);
        EXPECT_NEAR(Platform::Angle(stroke, {0, 0, -1}), 20.0f, 1e-3);
        EXPECT_EQ(lines[i].color, Platform::Colors::Red);
    }
    EXPECT_NEAR(lines[1].to.x, -lines[2].to.x, 1e-5);  // splayed to either side
}

TEST_F(VantlogTest, GizmoColourStaysSetAfterTheArrow) {
    Vantlog::DrawArrowGizmo({0, 0, 0}, {1, 0, 0}, Platform::Colors::Blue);
    // No colour is passed here, so blue can only come from the call before. Each arrow adds three
    // lines, which makes index 5 the last line of the second one.
    Vantlog::DrawArrowGizmo({0, 0, 0}, {1, 0, 0});
    const auto lines = Platform::DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[5].color, Platform::Colors::Blue);
    EXPECT_EQ(lines[5].kind, Platform::DebugLineKind::Gizmo);
}

TEST_F(VantlogTest, TimedArrowOutlivesOneFrameLines) {
    Vantlog::DrawArrow({0, 0, 0}, {1, 0, 0});
    Vantlog::DrawArrow({0, 0, 0}, {1, 0, 0}, 2.0f, Platform::Colors::Green);
    // Six lines exist at this point; the arrow drawn without a duration goes first, leaving the
    // three of the two-second arrow.
    Platform::DebugDraw::Expire(1.0);
    EXPECT_EQ(Platform::DebugDraw::Lines().size(), 3u);
    Platform::DebugDraw::Expire(2.0);
    EXPECT_TRUE(Platform::DebugDraw::Lines().empty());
}

}  // namespace
