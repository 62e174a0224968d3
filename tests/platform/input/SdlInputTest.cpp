// The window's devices as SDL reports them, pushed onto SDL's event queue
// under the offscreen video driver and read back through the window loop:
// keys, a mouse and a finger dragging the on-screen stick, a virtual game
// controller, and the window's own events (pause, focus, close).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/app/WindowDriver.hpp"
#include "platform/input/InputFixture.hpp"
#include "platform/scene/Component.hpp"
#include "platform/ui/UiSystem.hpp"

namespace InputTests {
namespace {

// The x and y of a unit vector at 45 degrees (1 / sqrt 2). W with Right expects this on both axes,
// a tilt of length 1, where simply adding the keys would give (1, 1) with length 1.414.
constexpr float kDiagonal = 0.70710678f;

void ExpectNear(const Vector2& actual, const Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Stands in for the real renderer and counts the driver's calls. The driver is given a reference
// to the fixture's instance, so a test can read the counts after any Turn().
class CountingSink final : public IFrameSink {
public:
    void Render() override { ++rendered; }
    void Present() override { ++presented; }
    void Resized() override { ++resized; }
    int rendered = 0, presented = 0, resized = 0;
};

// Writes down what the engine tells its components about the application,
// together with the frame it came in.
class PauseListener final : public Component {
public:
    // Only the flag is kept, in call order, so comparing the whole vector with {true, false}
    // checks the values, their order and that nothing was sent twice.
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    std::vector<bool> calls;
};

class SdlInputTest : public InputTest {
protected:
    // The order matters. SDL reads the driver name when its video subsystem starts, so the
    // variable is set first, overwriting any existing value. The driver is built on the engine
    // that the base SetUp prepares. The flush comes last, so that events queued during startup
    // cannot leak into a test's first Turn().
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        InputTest::SetUp();
        WindowLoopSettings settings;
        settings.fixedFrameSeconds = kFrameSeconds;
        driver = std::make_unique<WindowDriver>(*engine, sink, settings);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The driver was built on *engine, so it goes before the base fixture tears down.
        driver.reset();
        InputTest::TearDown();
    }

    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // Runs one pass of the window loop, which takes in what was pushed since the last one. Returns
    // false once quitting has been asked for.
    bool Turn() { return driver->Frame(); }
    // SDL copies the event into its queue, so the local may go out of scope. SDL_PushEvent returns
    // 1 on success, 0 when a filter drops the event and a negative value on error. A failed ASSERT
    // here leaves only this helper; the test itself runs on.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Only the scancode is filled in and keysym.sym stays 0, so these tests steer by the key's
    // physical position, not by its letter in a layout.
    void Key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = code;
        Push(e);
    }
    // Window coordinates: from the top-left, y down.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union: motion and button lay their fields out differently, so the
        // coordinates must go through the member that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            // Set for every motion, even in the test that never sends a button-down. That test
            // therefore shows that a drag begins with the press itself, not with a motion that
            // reports a held button.
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    // Unlike Mouse(), x and y are fractions of the window from 0 to 1, still from the top-left
    // with y down.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        Push(e);
    }
    PauseListener& AddPauseListener() { return *Create("Listener")->AddComponent<PauseListener>(); }

    CountingSink sink;
    std::unique_ptr<WindowDriver> driver;
};

// ---- keyboard ----

struct KeysCase {
    // Also used as the test's name suffix, so it must be unique in the suite and made of
    // characters GoogleTest accepts there.
    const char* name;
    std::vector<SDL_Scancode> held;
    Vector2 expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

class SdlKeysTest : public SdlInputTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(SdlKeysTest, ArrowsAndWasdSteerTheJoystick) {
    // All the keys go down before the one Turn(), so a chord such as W with Right is read within a
    // single frame. The releases below show that no direction sticks.
    for (SDL_Scancode code : GetParam().held) Key(code, true);
    Turn();
    ExpectNear(Input::Joystick(), GetParam().expected);
    for (SDL_Scancode code : GetParam().held) Key(code, false);
    Turn();
    ExpectNear(Input::Joystick(), {0, 0});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SdlKeysTest,
    ::testing::Values(
        KeysCase{"W", {SDL_SCANCODE_W}, {0, 1}}, KeysCase{"S", {SDL_SCANCODE_S}, {0, -1}},
        KeysCase{"A", {SDL_SCANCODE_A}, {-1, 0}}, KeysCase{"D", {SDL_SCANCODE_D}, {1, 0}},
        KeysCase{"Up", {SDL_SCANCODE_UP}, {0, 1}}, KeysCase{"Down", {SDL_SCANCODE_DOWN}, {0, -1}},
        KeysCase{"Left", {SDL_SCANCODE_LEFT}, {-1, 0}},
        KeysCase{"Right", {SDL_SCANCODE_RIGHT}, {1, 0}},
        KeysCase{"WAndRight", {SDL_SCANCODE_W, SDL_SCANCODE_RIGHT}, {kDiagonal, kDiagonal}},
        KeysCase{"UnknownKeyIgnored", {SDL_SCANCODE_KP_5}, {0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SdlInputTest, SpaceAndEnterPressDoneOncePerStroke) {
    for (SDL_Scancode code : {SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}) {
        SCOPED_TRACE(SDL_GetScancodeName(code));
        // Each key goes through press, repeat and release in three frames, and "done" may be true
        // only in the first. The release also leaves a clean state for the next key in the loop.
        Key(code, true);
        Turn();
        EXPECT_TRUE(Input::WasPressed("done"));
        // Held down, the keyboard repeats: not a second press.
        Key(code, true, true);
        Turn();
        EXPECT_FALSE(Input::WasPressed("done"));
        Key(code, false);
        Turn();
        EXPECT_FALSE(Input::WasPressed("done"));
    }
}

TEST_F(SdlInputTest, EscapePausesTheGameAndResumesIt) {
    Turn();
    // Taken after one running frame and compared again while paused: an unchanged frameCount means
    // the engine was not stepped.
    const auto frames = engine->Clock().frameCount;
    Key(SDL_SCANCODE_ESCAPE, true);
    Turn();
    EXPECT_TRUE(driver->Paused());
    Key(SDL_SCANCODE_ESCAPE, true, true);  // a held key's repeats change nothing
    Turn();
    Turn();
    EXPECT_EQ(engine->Clock().frameCount, frames);
    // Three turns while paused plus the one before Escape.
    EXPECT_EQ(sink.presented, 3 + 1) << "a paused game is still drawn";
    // A new press needs a release first. Both events wait in the queue and are handled in order by
    // the same Turn(), which then already steps the game: hence frames + 1.
    Key(SDL_SCANCODE_ESCAPE, false);
    Key(SDL_SCANCODE_ESCAPE, true);
    Turn();
    EXPECT_FALSE(driver->Paused());
    EXPECT_EQ(engine->Clock().frameCount, frames + 1);
}

// ---- mouse and touch on the on-screen stick ----

// The default screen is 1080 x 2340 with a stick radius of 108 pixels.
TEST_F(SdlInputTest, AMouseDragTiltsTheOnScreenStick) {
    Mouse(SDL_MOUSEBUTTONDOWN, 540, 1500);
    Turn();
    EXPECT_TRUE(Input::Current().OnScreenStickHeld());
    // Window y grows down, the screen's up: the knob is where the mouse is.
    ExpectNear(Input::Current().OnScreenStickOrigin(), {540, 2340 - 1500});
    // 54 of the 108 pixel radius is half a tilt. The window's y falls by 54, which is up on the
    // screen, so both axes read +0.5.
    Mouse(SDL_MOUSEMOTION, 540 + 54, 1500 - 54);
    Turn();
    ExpectNear(Input::Joystick(), {0.5f, 0.5f});
    // 300 pixels is almost three radii from the origin; the tilt is held at length 1 instead of
    // reading -2.78.
    Mouse(SDL_MOUSEMOTION, 540 - 300, 1500);
    Turn();
    ExpectNear(Input::Joystick(), {-1, 0});
    Mouse(SDL_MOUSEBUTTONUP, 540 - 300, 1500);
    Turn();
    EXPECT_FALSE(Input::Current().OnScreenStickHeld());
    ExpectNear(Input::Joystick(), {0, 0});
}

TEST_F(SdlInputTest, MouseMovesWithoutTheButtonDoNotSteer) {
    Mouse(SDL_MOUSEMOTION, 540, 1500);
    Mouse(SDL_MOUSEMOTION, 700, 1500);
    Turn();
    EXPECT_TRUE(Input::Fingers().empty());
    ExpectNear(Input::Joystick(), {0, 0});
}

TEST_F(SdlInputTest, AFingerDragTiltsTheStickAndItsMouseEchoIsIgnored) {
    // (0.5, 0.5) of the window is pixel (540, 1170).
    Finger(SDL_FINGERDOWN, 12345, 0.5f, 0.5f);
    // SDL can also report a touch as mouse events, marked with this id. If they counted too, the
    // one touch would be listed as two fingers.
    Mouse(SDL_MOUSEBUTTONDOWN, 540, 1170, SDL_TOUCH_MOUSEID);
    Turn();
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_NE(Input::Fingers()[0].id, Input::MouseId);
    // 108 / 2340 of the window's height is one stick radius, so the finger moves up by exactly a
    // full tilt.
    Finger(SDL_FINGERMOTION, 12345, 0.5f, 0.5f - 108.0f / 2340.0f);
    Mouse(SDL_MOUSEMOTION, 540, 1170 - 108, SDL_TOUCH_MOUSEID);
    Turn();
    ExpectNear(Input::Joystick(), {0, 1});
    Finger(SDL_FINGERUP, 12345, 0.5f, 0.5f - 108.0f / 2340.0f);
    Turn();
    ExpectNear(Input::Joystick(), {0, 0});
    // The stick rests at once, yet the lifted finger stays listed for this frame with up set.
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_TRUE(Input::Fingers()[0].up);
}

// ---- game controllers ----

class SdlGamepadTest : public SdlInputTest {
protected:
    void SetUp() override {
        // The base SetUp flushes the event queue, so it has to run before the pad is attached;
        // otherwise the event announcing the new device would be thrown away.
        SdlInputTest::SetUp();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // The pad has every axis and button of SDL's controller enums, so Stick() and Button() can
        // pass those constants as raw joystick indices.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        // The virtual axis and button calls need an open joystick, so the fixture holds its own
        // handle, apart from the controller the driver opens.
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        Turn();  // the hot-plug event
    }
    void TearDown() override {
        // pad is already null when the test unplugged it itself or when SetUp stopped before
        // opening it.
        if (pad) Unplug();
        SdlInputTest::TearDown();
    }
    void Unplug() {
        // Looked up first, because the search needs the instance id of the still open handle.
        // Detaching takes a device index, not a handle.
        const int index = DeviceIndex();
        SDL_JoystickClose(pad);
        pad = nullptr;
        if (index >= 0) SDL_JoystickDetachVirtual(index);
    }
    // Device indices shift as devices come and go, while the instance id stays with the pad, so
    // the index is searched for afresh. Returns -1 when the pad is no longer listed.
    int DeviceIndex() const {
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
        return -1;
    }
    // Raw SDL axis values, -32768 to 32767 with positive y toward the player. They are only stored
    // here; SDL turns them into events when it next updates its joysticks, during the following
    // Turn().
    void Stick(Sint16 x, Sint16 y) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, x);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, y);
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(pad, button, down ? SDL_PRESSED : SDL_RELEASED);
    }

    SDL_Joystick* pad = nullptr;
};

TEST_F(SdlGamepadTest, TheLeftStickSteersWithYUp) {
    EXPECT_EQ(driver->Translator().OpenControllers(), 1u);
    Stick(0, -32767);  // pushed away from the player
    Turn();
    EXPECT_EQ(Input::ActiveJoystickSource(), JoystickSource::Gamepad);
    ExpectNear(Input::Joystick(), {0, 1});
    Stick(32767, 0);
    Turn();
    ExpectNear(Input::Joystick(), {1, 0});
    // Inside the dead zone the pad rests.
    Stick(3000, -3000);
    // 3000 of 32767 is about 0.09 on each axis, or 0.13 in length, and must read as no tilt at
    // all.
    Turn();
    ExpectNear(Input::Joystick(), {0, 0});
}

TEST_F(SdlGamepadTest, APressesDoneOrTheFocusedButtonBGoesBackAndStartPauses) {
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Turn();
    EXPECT_TRUE(Input::WasPressed("done"));
    EXPECT_TRUE(Input::WasPressed(UiSystem::kSubmitButton)) << "a popup's focused button";
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Turn();
    EXPECT_FALSE(Input::WasPressed("done"));
    Button(SDL_CONTROLLER_BUTTON_B, true);
    Turn();
    EXPECT_TRUE(Input::WasPressed(UiSystem::kCancelButton)) << "a popup's back";
    Button(SDL_CONTROLLER_BUTTON_START, true);
    Turn();
    EXPECT_TRUE(driver->Paused());
    Button(SDL_CONTROLLER_BUTTON_START, false);
    // This turn is needed: a virtual button holds only its latest state, so a release and a press
    // set before the same update would show SDL no change. Queued key events, as in the Escape
    // test, do not have that limit.
    Turn();
    Button(SDL_CONTROLLER_BUTTON_START, true);
    Turn();
    EXPECT_FALSE(driver->Paused());
}

TEST_F(SdlGamepadTest, APadPulledOutMidTiltStopsSteering) {
    Stick(0, -32767);
    Turn();
    ExpectNear(Input::Joystick(), {0, 1});
    // The stick is never centred before the pad goes, so the zero at the end can only come from
    // the removal.
    Unplug();
    Turn();
    Turn();
    EXPECT_EQ(driver->Translator().OpenControllers(), 0u);
    ExpectNear(Input::Joystick(), {0, 0});
}

// ---- the window and the application ----

TEST_F(SdlInputTest, FocusLossPausesTheApplicationOnceAndLetsGoOfTheKeys) {
    PauseListener& listener = AddPauseListener();
    Key(SDL_SCANCODE_W, true);
    Turn();
    ExpectNear(Input::Joystick(), {0, 1});
    const auto frames = engine->Clock().frameCount;
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    // Minimising a window can bring both events. Arriving in one frame, they must add up to a
    // single pause call, and likewise the pair below to a single resume.
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Turn();
    EXPECT_TRUE(driver->ApplicationPaused());
    EXPECT_EQ(listener.calls, std::vector<bool>{true});
    EXPECT_EQ(engine->Clock().frameCount, frames) << "the game stops while away";
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Turn();
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces. No key-up for W was pushed, so the zero tilt below comes from the
    // focus loss.
    EXPECT_EQ(listener.calls, (std::vector<bool>{true, false}));
    // The key's release happened while the window was away.
    ExpectNear(Input::Joystick(), {0, 0});
}

struct QuitCase {
    const char* name;
    Uint32 type;
    // Matters only when type is SDL_WINDOWEVENT. The other cases use SDL_WINDOWEVENT_NONE, which
    // is 0 and leaves the zeroed event as it was.
    SDL_WindowEventID window;
};

void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

class SdlQuitTest : public SdlInputTest, public ::testing::WithParamInterface<QuitCase> {};

// The pause that lets the game save is the game's answer to the request
// (the boot's run loop); the driver only asks, and steps no more.
TEST_P(SdlQuitTest, AsksToQuitAndStepsNoMore) {
    PauseListener& listener = AddPauseListener();
    Turn();
    const auto frames = engine->Clock().frameCount;
    SDL_Event e{};
    e.type = GetParam().type;
    e.window.event = GetParam().window;
    Push(e);
    // The frame that sees the request already returns false, and so does the next one with an
    // empty queue: the request is remembered.
    EXPECT_FALSE(Turn());
    EXPECT_TRUE(driver->QuitRequested());
    EXPECT_FALSE(Turn());
    EXPECT_EQ(engine->Clock().frameCount, frames);
    EXPECT_TRUE(listener.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Quit, SdlQuitTest,
    ::testing::Values(QuitCase{"WindowClose", SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE},
                      QuitCase{"QuitEvent", SDL_QUIT, SDL_WINDOWEVENT_NONE},
                      QuitCase{"AppTerminating", SDL_APP_TERMINATING, SDL_WINDOWEVENT_NONE}),
    [](const auto& info) { return info.param.name; });

TEST_F(SdlInputTest, QuittingWhileMinimisedTellsThePauseOnlyOnce) {
    PauseListener& listener = AddPauseListener();
    Turn();
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Turn();
    // The minimise has already paused the application, so closing must not send a second true.
    Window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(Turn());
    EXPECT_EQ(listener.calls, std::vector<bool>{true});
}

TEST_F(SdlInputTest, AResizeReachesTheSink) {
    // The event carries no size (data1 and data2 stay 0); only the notification to the sink is
    // checked.
    Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    Turn();
    EXPECT_EQ(sink.resized, 1);
}

}  // namespace
}  // namespace InputTests
