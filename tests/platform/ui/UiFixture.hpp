/*
 * Gives interface tests an engine, a 1000 x 2000 screen and a UiSystem, and takes them down again
 * in reverse order. The builders create an object under a parent and add components to it: a
 * picture is a rectangle with an image, and a button is a picture with a button. The pointer
 * helpers feed Input and step the engine after each event, so a press, a move and a release are
 * seen in separate frames. ExpectRect compares a resulting rectangle side by side.
 */
#pragma once
// An engine with its interface on a screen of the test's choosing, and small
// builders for trees of rectangles, so each test shows only what it checks.
#include <memory>

#include "platform/input/Input.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/EngineFixture.hpp"

namespace UiTests {

using namespace Platform;

// The tests fill this by position as well as by name, so the order of the fields must stay. By
// default it is a 100 x 100 rectangle centred in its parent.
struct RectSpec {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vector2 position{0, 0}, size{100, 100};
};

class UiTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        Screen::Reset();
        // The size is set before the engine and the interface are made, so both start on this
        // screen.
        Screen::SetSize(1000, 2000);
        EngineTest::SetUp();
        ui = std::make_unique<UiSystem>(*engine);
    }
    void TearDown() override {
        // The interface was built on the engine and must go first, while the engine still exists.
        ui.reset();
        EngineTest::TearDown();
        Screen::Reset();
    }

    // A root canvas whose units are screen pixels.
    Canvas* PixelCanvas(const char* name = "Canvas", int sortOrder = 0) {
        GameObject* o = Create(name);
        auto* canvas = o->AddComponent<Canvas>();
        // One unit is one pixel, so sizes given in a test can be compared with world rectangles
        // without a scale.
        canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
        canvas->sortOrder = sortOrder;
        return canvas;
    }
    RectTransform* Rect(const char* name, GameObject* parent, const RectSpec& spec = {}) {
        GameObject* o = Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = spec.anchorMin;
        rt->anchorMax = spec.anchorMax;
        rt->pivot = spec.pivot;
        rt->anchoredPosition = spec.position;
        rt->sizeDelta = spec.size;
        return rt;
    }
    // Takes any component as the parent and uses its object; the parent is dereferenced, so it
    // must not be null.
    RectTransform* Rect(const char* name, Component* parent, const RectSpec& spec = {}) {
        return Rect(name, &parent->gameObject(), spec);
    }
    // A rectangle with an image that takes pointers.
    Image* Picture(const char* name, Component* parent, const RectSpec& spec = {}) {
        return Rect(name, parent, spec)->gameObject().AddComponent<Image>();
    }
    Button* MakeButton(const char* name, Component* parent, const RectSpec& spec = {}) {
        Image* image = Picture(name, parent, spec);
        return image->gameObject().AddComponent<Button>();
    }

    void Frame() { StepFrames(1); }
    // A press and release at one spot, over two frames.
    void Tap(const Vector2& at, int id = 1) {
        Input::PointerDown(id, at);
        // The press gets a frame of its own, so it is handled before the release arrives.
        Frame();
        Input::PointerUp(id, at);
        Frame();
    }
    void Drag(const Vector2& from, const Vector2& to, int steps, int id = 1) {
        Input::PointerDown(id, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // The cast keeps the division from being done in whole numbers, which would give 0
            // until the last step. With 4 steps from 0 to 100 the moves go to 25, 50, 75 and 100,
            // so the last one is at the end point.
            Input::PointerMove(id, from + (to - from) * (static_cast<float>(i) / steps));
            Frame();
        }
        // With steps at 0 there is no move at all, and the pointer is simply released at the end
        // point.
        Input::PointerUp(id, to);
        Frame();
    }

    std::unique_ptr<UiSystem> ui;
};

inline void ExpectRect(const ScreenRect& r, float x, float y, float w, float h, float eps = 1e-3f) {
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.width, w, eps);
    EXPECT_NEAR(r.height, h, eps);
}

}  // namespace UiTests
