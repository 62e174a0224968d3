// Screens as data: the interface components read from templates, with their
// references bound, and authoring mistakes named like any template error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "UiFixture.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiSlider.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

namespace UiTests {
namespace {

// Writes JSON templates into a scratch directory, loads them through TemplateLibrary, and checks
// either the live objects that Instantiate builds or the TemplateError that Load throws. The
// fixture registers the component types before a test body runs, and the tests open their
// libraries on the fixture's root, so the name "ui/screen" stands for root/ui/screen.json. In this
// screen, references such as "Timer/Fill" and "List/Content" are paths that start below the root
// object, so "Screen" is not part of them.
constexpr const char* kScreen = R"({
  "name": "Screen",
  "components": [ { "type": "Canvas", "sortOrder": 4, "referenceResolution": [500, 1000],
                    "matchWidthOrHeight": 1 },
                  { "type": "CanvasGroup", "alpha": 0.5 } ],
  "children": [
    { "name": "Next", "components": [
        { "type": "RectTransform", "anchor": [0.5, 0], "pivot": [0.5, 0],
          "anchoredPosition": [0, 40], "sizeDelta": [200, 80] },
        { "type": "Image", "sprite": "rounded", "imageType": "Sliced", "color": [0.2, 0.6, 1] },
        { "type": "Button", "pressedColor": [0.5, 0.5, 0.5] } ],
      "children": [ { "name": "Label", "components": [
        { "type": "RectTransform", "stretch": true },
        { "type": "Text", "text": "下一关", "fontSize": 40, "alignment": "MiddleCenter" } ] } ] },
    { "name": "Timer", "components": [
        { "type": "RectTransform", "anchor": [0.5, 1], "sizeDelta": [400, 20] },
        { "type": "UiSlider", "fillRect": "Timer/Fill", "value": 0.5, "interactable": false } ],
      "children": [ { "name": "Fill", "components": [
        { "type": "RectTransform", "stretch": true },
        { "type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 1 } ] } ] },
    { "name": "List", "components": [
        { "type": "RectTransform", "stretch": true },
        { "type": "RectMask" },
        { "type": "ScrollRect", "content": "List/Content", "decelerationRate": 0.2 } ],
      "children": [ { "name": "Content", "components": [
        { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1] },
        { "type": "VerticalLayoutGroup", "spacing": 8, "padding": [1, 2, 3, 4], "fitHeight": true } ] } ] }
  ]
})";

class UiTemplateTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterUiComponents();
        // The process id and the test's name go into the path, so test processes running side by
        // side, or the two tests here, never write into one another's directory.
        root = std::filesystem::temp_directory_path() /
               ("lurkwood-ui-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "ui");
    }
    void TearDown() override {
        // With an error code remove_all reports a failed delete instead of throwing, so the base
        // TearDown below still runs.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        UiTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before a library reads it. Writing the same name again truncates the old file, which the
        // loop over the mistakes relies on.
        std::ofstream(root / "ui" / (name + ".json")) << text;
    }
    std::filesystem::path root;
};

TEST_F(UiTemplateTest, AScreenReadsEveryFieldAndWorks) {
    Write("screen", kScreen);
    TemplateLibrary library(root);
    GameObject* screen = Instantiate(*library.Load("ui/screen"));
    auto* canvas = screen->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortOrder(), 4);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);  // 2000 high against 1000

    auto* next = screen->Find("Next")->GetComponent<Button>();
    ASSERT_NE(next, nullptr);
    // The template names no target graphic for the button; it has to end up with the Image on its
    // own object.
    EXPECT_EQ(next->targetGraphic, screen->Find("Next")->GetComponent<Image>());
    EXPECT_EQ(screen->Find("Next")->GetComponent<Image>()->type, ImageType::Sliced);
    EXPECT_EQ(screen->Find("Next/Label")->GetComponent<Text>()->GetText(), "下一关");
    int clicks = 0;
    next->OnClick += Listener<>(this, "next", [&clicks] { ++clicks; });
    ui->Refresh();
    // At scale 2 the 200 x 80 button is 400 x 160 pixels. Centred on x 500 it starts at 300, and
    // its offset of 40 above the bottom edge becomes 80, so the tap at (500, 150) lands inside.
    ExpectRect(next->GetComponent<RectTransform>()->WorldRect(), 300, 80, 400, 160);
    Tap({500, 150});
    EXPECT_EQ(clicks, 1);

    auto* slider = screen->Find("Timer")->GetComponent<UiSlider>();
    auto* fill = screen->Find("Timer/Fill")->GetComponent<RectTransform>();
    EXPECT_EQ(slider->fillRect, fill);
    // Fill is stretched in the template; the slider's value of 0.5 pulls its right anchor in to
    // the middle.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);
    auto* scroll = screen->Find("List")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content, screen->Find("List/Content")->GetComponent<RectTransform>());
    // No viewport is given in the template either, so the scroll view's own rectangle serves.
    EXPECT_EQ(scroll->viewport, screen->Find("List")->GetComponent<RectTransform>());
    EXPECT_EQ(screen->Find("List/Content")->GetComponent<VerticalLayoutGroup>()->padding,
              Vector4(1, 2, 3, 4));

    const UiDrawList& list = ui->BuildDrawList();
    // On an empty list the loop below would pass without checking a single quad.
    ASSERT_FALSE(list.quads.empty());
    for (const UiQuad& q : list.quads) EXPECT_LE(q.color.a, 0.5f + 1e-6f);  // the group's alpha
}

TEST_F(UiTemplateTest, AuthoringMistakesNameTheField) {
    // The component is pasted into the template as it stands, the field must match exactly, and
    // the reason need only occur somewhere in the message.
    struct Case {
        const char* component;
        const char* field;
        const char* reason;
    };
    const Case cases[] = {
        {R"({ "type": "Image", "fillAmount": 1.5 })", "fillAmount", "within [0, 1]"},
        {R"({ "type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 4 })",
         "fillOrigin", "0 to 3"},
        {R"({ "type": "Canvas", "matchWidthOrHeight": 2 })", "matchWidthOrHeight", "within [0, 1]"},
        {R"({ "type": "Text", "alignment": "Middle" })", "alignment", "expected one of"},
        {R"({ "type": "VerticalLayoutGroup", "padding": [1, 2] })", "padding", "left, right"},
        {R"({ "type": "ScrollRect", "content": "Nowhere" })", "content", "Nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        Write("bad",
              std::string(R"({ "name": "Bad", "children": [ { "name": "W", "components": [ )") +
                  c.component + " ] } ] }");
        // The file is rewritten under one name for each case, so a new library keeps anything read
        // in an earlier pass out of this one.
        TemplateLibrary library(root);
        try {
            // Nothing is instantiated here: even the reference to "Nowhere" must be refused by the
            // load itself.
            library.Load("ui/bad");
            // Reached when the load does not throw. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const TemplateError& e) {
            EXPECT_EQ(e.objectPath, "Bad/W");
            EXPECT_EQ(e.field, c.field);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace UiTests
