// A frame's layout reuses last frame's element lists (and the weak references
// in them) and the parts found per objec Whatever changes between frames,
// the result must be what a layout from nothing gives: each case changes the
// tree one way, and the interface's frame is compared element by element with
// a fresh pass over the same tree.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/UiLayout.hpp"

namespace UiTests {
namespace {

// Builds two canvases, the first with three pictures side by side and the second above it with
// one, and compares the interface's own frame with one laid out from nothing.
class UiFrameReuseTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = PixelCanvas("Canvas");
        // The pictures are 100 wide and 200 apart, so they do not overlap and a point in one hits
        // no other.
        a = Picture("A", canvas, {.position = {-200, 0}});
        b = Picture("B", canvas, {.position = {0, 0}});
        c = Picture("C", canvas, {.position = {200, 0}});
        overlay = PixelCanvas("Overlay", 5);
        top = Picture("Top", overlay, {.position = {0, 300}});
    }

    // What a layout from nothing makes of the tree as it is now.
    UiFrame Fresh() {
        UiFrame frame;
        // Both the frame and the cache are new on each call, so nothing found in an earlier frame
        // can leak into the expected result.
        UiPartsCache cache;
        for (Canvas* root : {canvas, overlay})
            if (root->IsAlive() && root->IsActiveAndEnabled()) UiLayout::Run(*root, &frame, cache);
        // The canvases are run in a fixed order, so sorting has to follow, or a changed sort order
        // would not show in the batches.
        frame.Sort();
        return frame;
    }

    void ExpectSameAsFresh(const char* name) {
        SCOPED_TRACE(name);
        // The reused lists are brought up to date first; the fresh pass then sees the same tree,
        // as nothing changes in between.
        ui->Refresh();
        const UiFrame expected = Fresh();
        const UiFrame& got = ui->Frame();
        // The sizes are asserted before the loops, which index both lists with the same counter.
        ASSERT_EQ(got.batches.size(), expected.batches.size());
        for (std::size_t i = 0; i < got.batches.size(); ++i) {
            const UiCanvasBatch& g = got.batches[i];
            const UiCanvasBatch& e = expected.batches[i];
            EXPECT_EQ(g.canvas, e.canvas) << "batch " << i;
            ASSERT_EQ(g.elements.size(), e.elements.size()) << "batch " << i;
            for (std::size_t k = 0; k < g.elements.size(); ++k) {
                const UiElement& ge = g.elements[k];
                const UiElement& ee = e.elements[k];
                // The reference is resolved on both sides, so an entry left over from a destroyed
                // graphic differs from the live one even at the same place in the list.
                EXPECT_EQ(ge.graphic.Get(), ee.graphic.Get()) << "batch " << i << " element " << k;
                EXPECT_EQ(ge.rect, ee.rect) << "batch " << i << " element " << k;
                EXPECT_EQ(ge.alpha, ee.alpha);
                EXPECT_EQ(ge.blocksRaycasts, ee.blocksRaycasts);
                EXPECT_EQ(ge.clip, ee.clip);
            }
        }
        // The elements' clip values mean the same only if the clip lists agree as well.
        EXPECT_EQ(got.clips, expected.clips);
    }

    Canvas* canvas = nullptr;
    Canvas* overlay = nullptr;
    Image *a = nullptr, *b = nullptr, *c = nullptr, *top = nullptr;
};

TEST_F(UiFrameReuseTest, EveryChangeBetweenFramesGivesWhatALayoutFromNothingGives) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The cases build on each other and change the fixture's members, so their order matters: an
    // object hidden or a component disabled in one is still so in the next.
    const Case cases[] = {
        {"nothing", [] {}},
        {"a graphic moves",
         [this] {
             b->GetComponent<RectTransform>()->anchoredPosition = {40, 40};
         }},
        // The new graphic takes the destroyed one's place in the list, and
        // maybe its address.
        {"a graphic is replaced in its place",
         [this] {
             // The object is fetched before its image is destroyed, since b cannot be used to
             // reach it afterwards. Only the component goes; the object and its rectangle stay.
             GameObject& object = b->gameObject();
             engine->DestroyImmediate(b);
             b = object.AddComponent<Image>();
         }},
        {"an object is destroyed and another made",
         [this] {
             engine->DestroyImmediate(&a->gameObject());
             // The member is pointed at the new picture, because later cases hide and move it.
             a = Picture("A2", canvas, {.position = {-300, 100}});
         }},
        {"a graphic goes at the end of the frame",
         [this] {
             // Destroy, unlike DestroyImmediate, waits for the end of the frame. The first check
             // still finds this image and the one after Frame no longer does.
             engine->Destroy(Picture("Doomed", canvas, {.position = {0, -300}}));
         }},
        {"a graphic is disabled", [this] { c->SetEnabled(false); }},
        {"an object is hidden", [this] { a->gameObject().SetActive(false); }},
        {"siblings swap",
         [this] {
             // Leaving the parent and coming back puts the object behind its siblings, so the same
             // graphics appear in another order.
             a->gameObject().SetParent(nullptr);
             a->gameObject().SetParent(&canvas->gameObject(), false);
         }},
        {"a nested canvas opens a batch",
         [this] {
             RectTransform* inner = Rect("Inner", canvas, {.size = {300, 300}});
             // Its order of 9 is above the overlay's 5, so the inner picture leaves its parent's
             // batch for one that is sorted last.
             inner->gameObject().AddComponent<Canvas>()->sortOrder = 9;
             Picture("InnerPicture", inner);
         }},
        {"the canvases change order",
         [this] {
             // The two orders were 0 and 5; now the overlay comes before the first canvas, so the
             // batches trade places.
             overlay->sortOrder = -1;
             canvas->sortOrder = 3;
         }},
        {"a mask clips a branch",
         [this] {
             c->gameObject().AddComponent<RectMask>();
             // The child is 400 wide inside a mask of 100, so the clip really cuts it.
             Picture("Clipped", c, {.size = {400, 400}});
         }},
        {"a canvas group fades a canvas",
         [this] { overlay->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f; }},
        {"a whole canvas goes", [this] { overlay->SetEnabled(false); }},
        {"the first canvas goes too", [this] { canvas->gameObject().SetActive(false); }},
        {"both come back",
         [this] {
             // The two cases before left no root canvas to draw, so this also checks that the
             // lists fill again after an empty frame.
             canvas->gameObject().SetActive(true);
             overlay->SetEnabled(true);
         }},
    };
    // Fills the lists for the first time, so that the first case already has something to reuse.
    ExpectSameAsFresh("first frame");
    // One tree changed case after case: each frame starts from the last one's
    // lists, as in play.
    for (const Case& change : cases) {
        change.change();
        ExpectSameAsFresh(change.name);
        // A whole engine frame lets deferred work happen, such as the delayed destruction; the
        // second check covers the tree after it.
        Frame();
        ExpectSameAsFresh(change.name);
    }
}

TEST_F(UiFrameReuseTest, AReplacedGraphicIsTheOneHitAndDrawn) {
    ui->Refresh();
    GameObject& object = b->gameObject();
    // The point is taken while the image exists and remains good, because the rectangle is never
    // removed.
    const Vector2 at = UiSystem::PressPoint(*object.GetComponent<RectTransform>());
    ASSERT_EQ(ui->Raycast(at), &object);
    engine->DestroyImmediate(b);
    // Refreshing between the removal and the replacement makes the interface see a frame without
    // the image. Nothing else lies at the centre, so the raycast must find nothing.
    ui->Refresh();
    EXPECT_EQ(ui->Raycast(at), nullptr) << "an image that is gone still takes pointers";
    Image* again = object.AddComponent<Image>();
    // No other image here is given pure red, so a red quad can only come from the replacement.
    again->SetColor({1, 0, 0, 1});
    ui->Refresh();
    EXPECT_EQ(ui->Raycast(at), &object);
    const UiDrawList& list = ui->BuildDrawList();
    const bool drawnRed = std::any_of(list.quads.begin(), list.quads.end(), [](const UiQuad& q) {
        return q.color.r == 1 && q.color.g == 0 && q.color.b == 0;
    });
    EXPECT_TRUE(drawnRed) << "the new image is not drawn";
}

}  // namespace
}  // namespace UiTests
