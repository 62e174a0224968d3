// The one joystick direction the game steers by, from keys, a gamepad, the
// on-screen stick and replay scripts.
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <vector>

#include "platform/input/InputFixture.hpp"

namespace InputTests {
namespace {

// Scaling to unit length and stretching past the dead zone both round, so directions are compared
// within a small tolerance.
void ExpectNear(const Vector2& actual, const Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// One over the square root of two: a vector with this in both parts has length one.
constexpr float kDiagonal = 0.70710678f;

// All the held keys go down before the same frame, so their order cannot matter to the expected
// direction.
struct KeysCase {
    const char* name;
    std::vector<Key> held;
    Vector2 expected;
};

void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

// InputTest already brings the googletest base class, so only the parameter interface is added to
// it.
class KeyboardStickTest : public InputTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(KeyboardStickTest, KeysGiveAUnitDirection) {
    for (Key k : GetParam().held) Input::KeyDown(k);
    Frame();
    ExpectNear(Input::Joystick(), GetParam().expected);
}

// Opposite keys cancel and two keys for one way count once; what is left is scaled to length one.
// W with D makes (1, 1), which becomes about (0.707, 0.707), while A with D leaves zero, which has
// no direction to scale.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardStickTest,
    ::testing::Values(KeysCase{"W", {Key::W}, {0, 1}}, KeysCase{"UpArrow", {Key::UpArrow}, {0, 1}},
                      KeysCase{"A", {Key::A}, {-1, 0}},
                      KeysCase{"DownArrow", {Key::DownArrow}, {0, -1}},
                      KeysCase{"DiagonalIsNoFaster", {Key::W, Key::D}, {kDiagonal, kDiagonal}},
                      KeysCase{
                          "MixedKeysDiagonal", {Key::S, Key::LeftArrow}, {-kDiagonal, -kDiagonal}},
                      KeysCase{"SameWayTwiceCountsOnce", {Key::W, Key::UpArrow}, {0, 1}},
                      KeysCase{"OppositesCancel", {Key::A, Key::D}, {0, 0}},
                      KeysCase{"OtherKeysDoNotSteer", {Key::Space, Key::Q}, {0, 0}}),
    [](const auto& info) { return info.param.name; });

// raw is what the gamepad reports, expected what the game steers by after one frame.
struct DeadZoneCase {
    const char* name;
    Vector2 raw;
    Vector2 expected;
};

void PrintTo(const DeadZoneCase& c, std::ostream* os) {
    *os << c.name;
}

class GamepadDeadZoneTest : public InputTest, public ::testing::WithParamInterface<DeadZoneCase> {};

// The length counts, not each axis: (0.1, 0.1) is about 0.14 long and falls inside the zone of
// 0.2. Beyond it the length becomes (length - 0.2) / 0.8, so 0.28 gives 0.1 and 0.6 gives 0.5, and
// steering starts from zero without a jump. Lengths above one end at one, so the corner (1, 1)
// keeps its direction but is no faster.
TEST_P(GamepadDeadZoneTest, StickIsCutAtTheDeadZoneAndStretchedBeyond) {
    Input::SetGamepadStick(GetParam().raw);
    Frame();
    ExpectNear(Input::Joystick(), GetParam().expected);
}

// The default dead zone is 0.2 of the stick's travel.
INSTANTIATE_TEST_SUITE_P(
    Gamepad, GamepadDeadZoneTest,
    ::testing::Values(DeadZoneCase{"Inside", {0.1f, 0.1f}, {0, 0}},
                      DeadZoneCase{"AtTheEdge", {0, 0.2f}, {0, 0}},
                      DeadZoneCase{"JustBeyondStartsSlow", {0.28f, 0}, {0.1f, 0}},
                      DeadZoneCase{"Halfway", {0, -0.6f}, {0, -0.5f}},
                      DeadZoneCase{"Full", {-1, 0}, {-1, 0}},
                      DeadZoneCase{"CornerIsNoFaster", {1, 1}, {kDiagonal, kDiagonal}},
                      DeadZoneCase{"BeyondTheRangeIsClamped", {3, 0}, {1, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(InputTest, DeadZoneCanBeTuned) {
    // Half the travel is now dead: 0.4 is cut to nothing, and 0.75 becomes (0.75 - 0.5) / 0.5 =
    // 0.5.
    Input::SetGamepadDeadZone(0.5f);
    Input::SetGamepadStick({0.4f, 0});
    Frame();
    ExpectNear(Input::Joystick(), {0, 0});
    Input::SetGamepadStick({0.75f, 0});
    Frame();
    ExpectNear(Input::Joystick(), {0.5f, 0});
}

// An empty optional means that the source is not fed at all, which differs from feeding it zero: a
// finger resting at the centre and a scripted zero both take the steering and hold it still.
struct SourceCase {
    const char* name;
    bool keys;                       // W held
    std::optional<Vector2> gamepad;  // raw stick
    std::optional<Vector2> dragBy;   // a finger holding the on-screen stick, moved by pixels
    std::optional<Vector2> script;
    JoystickSource source;
    Vector2 expected;
};

void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.name;
}

class JoystickSourceTest : public InputTest, public ::testing::WithParamInterface<SourceCase> {};

// All the sources of a case are fed before the same frame, so the result depends on their rank and
// not on which came first.
TEST_P(JoystickSourceTest, HighestPrioritySourceSteersAlone) {
    const SourceCase& c = GetParam();
    const Vector2 touch(540, 800);
    if (c.keys) Input::KeyDown(Key::W);
    if (c.gamepad) Input::SetGamepadStick(*c.gamepad);
    if (c.dragBy) {
        // The finger's first position becomes the centre of the stick, and the move tilts it by
        // the distance from there: -54 pixels of a 108 pixel radius is -0.5.
        Input::PointerDown(1, touch);
        Input::PointerMove(1, touch + *c.dragBy);
    }
    if (c.script) Input::SetScriptedJoystick(*c.script);
    Frame();
    EXPECT_EQ(Input::ActiveJoystickSource(), c.source);
    ExpectNear(Input::Joystick(), c.expected);
}

// The rank is script, on-screen stick, gamepad, keys, and the winner's direction is used alone,
// never added to the others. A gamepad inside its dead zone does not count as steering, so the
// keys below it get their turn.
INSTANTIATE_TEST_SUITE_P(
    Sources, JoystickSourceTest,
    ::testing::Values(
        SourceCase{"Nothing", false, {}, {}, {}, JoystickSource::None, {0, 0}},
        SourceCase{"KeysAlone", true, {}, {}, {}, JoystickSource::Keys, {0, 1}},
        SourceCase{
            "GamepadBeatsKeys", true, Vector2(0.6f, 0), {}, {}, JoystickSource::Gamepad, {0.5f, 0}},
        SourceCase{"GamepadInsideDeadZoneLeavesKeys",
                   true,
                   Vector2(0.1f, 0),
                   {},
                   {},
                   JoystickSource::Keys,
                   {0, 1}},
        SourceCase{"StickBeatsGamepadAndKeys",
                   true,
                   Vector2(1, 0),
                   Vector2(-54, 0),
                   {},
                   JoystickSource::OnScreenStick,
                   {-0.5f, 0}},
        SourceCase{"HeldStickAtItsCentreStillWins",
                   true,
                   Vector2(1, 0),
                   Vector2(0, 0),
                   {},
                   JoystickSource::OnScreenStick,
                   {0, 0}},
        SourceCase{"ScriptBeatsEverything",
                   true,
                   Vector2(1, 0),
                   Vector2(-54, 0),
                   Vector2(0, -1),
                   JoystickSource::Script,
                   {0, -1}},
        SourceCase{"ScriptedZeroStillOverrides",
                   true,
                   {},
                   {},
                   Vector2(0, 0),
                   JoystickSource::Script,
                   {0, 0}},
        SourceCase{"ScriptIsClampedToFullTilt",
                   false,
                   {},
                   {},
                   Vector2(0, 2),
                   JoystickSource::Script,
                   {0, 1}}),
    [](const auto& info) { return info.param.name; });

// One call is enough for many frames; a script sets a value only when it changes. D stays held
// throughout, so clearing the script shows the keys at once, without a new press.
TEST_F(InputTest, ScriptedValueHoldsUntilTheNextAndClearingHandsBack) {
    Input::KeyDown(Key::D);
    Input::SetScriptedJoystick({0, 1});
    StepFrames(10);
    ExpectNear(Input::Joystick(), {0, 1});

    Input::SetScriptedJoystick({-0.5f, 0});
    Frame();
    ExpectNear(Input::Joystick(), {-0.5f, 0});

    Input::ClearScriptedJoystick();
    Frame();
    EXPECT_EQ(Input::ActiveJoystickSource(), JoystickSource::Keys);
    ExpectNear(Input::Joystick(), {1, 0});
}

// A recorded play replays the directions the game read; a unit direction
// whose float length rounds a hair above one must come back to the bit, or
// the replay walks a different path.
TEST_F(InputTest, AUnitDirectionRoundedAboveOneReplaysUnchanged) {
    const Vector2 recorded(0.0264726933f, 0.999649644f);
    // Guards the premise: were the length not above one, the test would pass without touching the
    // clamp.
    ASSERT_GT(glm::length(recorded), 1.0f);
    Input::SetScriptedJoystick(recorded);
    Frame();
    // Compared exactly and not with ExpectNear, since dividing by a length just above one could
    // change the last bits.
    EXPECT_EQ(Input::Joystick(), recorded);
}

TEST_F(InputTest, StickTiltsWithTheFingerUpToFullAndLetsGoOnLift) {
    // Held under the stick for the whole test, so that lifting the finger has something to fall
    // back to.
    Input::KeyDown(Key::S);
    Input::PointerDown(3, {500, 700});
    Frame();
    EXPECT_TRUE(Input::Current().OnScreenStickHeld());
    ExpectNear(Input::Current().OnScreenStickOrigin(), {500, 700});

    // A quarter of the radius is 27 pixels, so the tilt is 0.25.
    Input::PointerMove(3, {500, 700 + kStickRadiusPixels / 4});
    Frame();
    ExpectNear(Input::Joystick(), {0, 0.25f});

    // Beyond the radius the stick stays at full tilt in the finger's direction.
    Input::PointerMove(3, {500 + 3 * kStickRadiusPixels, 700 + 4 * kStickRadiusPixels});
    // The finger is now (324, 432) pixels from the origin, 540 in length or five radii; cut to
    // length one, that is (0.6, 0.8).
    Frame();
    ExpectNear(Input::Joystick(), {0.6f, 0.8f});

    Input::PointerUp(3, {500, 700});
    Frame();
    EXPECT_FALSE(Input::Current().OnScreenStickHeld());
    ExpectNear(Input::Joystick(), {0, -1});  // back to the keys
}

TEST_F(InputTest, StickTakesOnlyFingersInItsAreaAwayFromTheUserInterface) {
    OnScreenStickSettings lowerHalf;
    // The area is in parts of the screen, and y grows upwards: half of 2340 is 1170, so a finger
    // at 2000 is outside and one at 300 inside.
    lowerHalf.area = {0, 0, 1, 0.5f};
    Input::SetOnScreenStick(lowerHalf);
    // Claims a strip at the left edge for the user interface, so the finger at x = 50 is refused
    // although it is in the lower half.
    Input::SetUiHitTest([](const Vector2& p) { return p.x < 100; });

    Input::PointerDown(1, {540, 2000});  // upper half
    Input::PointerDown(2, {50, 300});    // on a button
    Frame();
    EXPECT_FALSE(Input::Current().OnScreenStickHeld());

    // Both fingers are allowed and arrive in the same frame; the first one down owns the stick.
    // The origin stays at its position, and the other's move of 100 pixels gives no tilt.
    Input::PointerDown(3, {540, 300});
    Input::PointerDown(4, {700, 300});  // a second finger cannot take it over
    Input::PointerMove(4, {800, 300});
    Frame();
    EXPECT_TRUE(Input::Current().OnScreenStickHeld());
    ExpectNear(Input::Current().OnScreenStickOrigin(), {540, 300});
    ExpectNear(Input::Joystick(), {0, 0});
}

TEST_F(InputTest, SwitchingTheStickOffLetsGo) {
    Input::PointerDown(1, {540, 800});
    Input::PointerMove(1, {600, 800});
    Frame();
    ASSERT_TRUE(Input::Current().OnScreenStickHeld());

    OnScreenStickSettings off;
    off.enabled = false;
    // Unlike fed input, this takes effect at once: the stick is let go before the next frame.
    Input::SetOnScreenStick(off);
    EXPECT_FALSE(Input::Current().OnScreenStickHeld());
    // The finger is still down, and its further moves must not take hold of the stick again.
    Input::PointerMove(1, {700, 800});
    Frame();
    EXPECT_EQ(Input::ActiveJoystickSource(), JoystickSource::None);
}

}  // namespace
}  // namespace InputTests
