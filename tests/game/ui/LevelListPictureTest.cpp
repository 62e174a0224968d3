// Pictures of the level list, drawn on the CPU from the interface's mesh:
// the list scrolled to the level being played, and the chapter titles drawn
// as Chinese characters, told apart from the same titles drawn as missing-
// glyph boxes. With LURKWOOD_PICTURE_DIR set the pictures are written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "framework/data/GameData.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/ui/RippleButton.hpp"
#include "game/ui/LevelListFixture.hpp"
#include "platform/render/PictureFile.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiBurst.hpp"
#include "support/UiRaster.hpp"

namespace GameUiTests {
namespace {

using Vantoril::DataStorage::GameData;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Behind the list: the floor colour of the levels.
constexpr Platform::Color kBehind{0.36f, 0.42f, 0.3f, 1};

class LevelListPictureTest : public Testing::LevelListTest {
protected:
    void SetUp() override {
        LevelListTest::SetUp();
        Platform::Screen::SetSize(kWidth, kHeight);
    }
    // A player in the second chapter: the first won with mixed stars, two
    // levels of the second won, 11 stars left over.
    void PlayTheSecondChapter() {
        Build({{0, 6, 0}, {0, 6, 10}, {0, 6, 15}, {0, 6, 15}}, 8);
        const int stars[] = {3, 2, 3, 1, 3, 2, 3, 2};
        for (int i = 0; i < 8; ++i) catalogue->LevelData()[i]->GainStar(stars[i]);
        catalogue->ChapterData()[1]->SetUnlocked(true);
        catalogue->SetCurrentLevel(catalogue->LevelData()[8]);
        GameData::SetStar(11);
    }
    Platform::Picture Draw() {
        StepFrames(1);
        const Platform::UiDrawList& list = ui->BuildDrawList();
        return Testing::RasteriseUi(list, ui->Resources().Atlas(), kWidth, kHeight, kBehind);
    }
    static void Keep(const Platform::Picture& picture, const std::string& name) {
        if (const char* dir = std::getenv("LURKWOOD_PICTURE_DIR"); dir && *dir)
            Platform::WritePng(picture, std::filesystem::path(dir) / name);
    }
    Vantoril::UI::Buttons::RippleButton& StarUnlock(int chapter) {
        return *Block(chapter).UnlockButton();
    }
    static Platform::Rgba8 At(const Platform::Picture& p, const Platform::Vector2& v) {
        return p.At(static_cast<int>(v.x), static_cast<int>(v.y));
    }
    // The pixels of a screen rectangle, rows from the top.
    static Platform::Picture Cut(const Platform::Picture& p, const Platform::ScreenRect& r) {
        Platform::Picture out{static_cast<int>(r.width), static_cast<int>(r.height), {}};
        for (int row = 0; row < out.height; ++row)
            for (int x = 0; x < out.width; ++x)
                out.pixels.push_back(
                    p.At(static_cast<int>(r.x) + x, static_cast<int>(r.y + r.height) - 1 - row));
        return out;
    }
};

int Dark(const Platform::Picture& p) {
    int n = 0;
    for (const auto& c : p.pixels) n += (c.r + c.g + c.b) < 3 * 110 ? 1 : 0;
    return n;
}

TEST_F(LevelListPictureTest, TheListScrolledToTheLevelBeingPlayed) {
    PlayTheSecondChapter();
    Show();
    EXPECT_GT(popup->container->AnchoredPosition().y, 100) << "scrolled down from the top";
    const Platform::Picture picture = Draw();
    Keep(picture, "level-list.png");

    std::map<std::uint32_t, int> colours;
    for (const auto& p : picture.pixels) ++colours[(p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)];
    EXPECT_GT(colours.size(), 100u);

    const auto view = popup->scrollRect->GetComponent<Platform::RectTransform>()->WorldRect();
    LevelUI& current = Button(1, 2);
    const Platform::Vector2 centre = current.GetComponent<Platform::RectTransform>()->WorldCenter();
    ASSERT_TRUE(view.Contains(centre)) << "the level being played is in view";
    // An open level is green, a locked one stone grey.
    const Platform::Rgba8 open = At(picture, centre + Platform::Vector2(0, -30));
    EXPECT_GT(open.g, open.r + 30) << int(open.r) << "," << int(open.g) << "," << int(open.b);
    LevelUI& locked = Button(1, 4);
    const Platform::Vector2 lockedAt =
        locked.GetComponent<Platform::RectTransform>()->WorldCenter() + Platform::Vector2(30, -40);
    if (view.Contains(lockedAt)) {
        const Platform::Rgba8 grey = At(picture, lockedAt);
        EXPECT_LT(std::abs(grey.r - grey.g), 20);
    }

    // Further down: the chapters still locked, 11 stars short of 15.
    popup->SnapTo(Block(3).transform().Position());
    const Platform::Picture lockedChapters = Draw();
    Keep(lockedChapters, "level-list-locked.png");
    const Platform::Vector2 pay =
        StarUnlock(2).GetComponent<Platform::RectTransform>()->WorldCenter();
    ASSERT_TRUE(view.Contains(pay));
    const Platform::Rgba8 greyed = At(lockedChapters, pay + Platform::Vector2(-60, 0));
    EXPECT_LT(std::abs(greyed.r - greyed.b), 25) << "the star unlock is greyed";
}

TEST_F(LevelListPictureTest, ChapterTitlesAreDrawnAsCharactersNotBoxes) {
    PlayTheSecondChapter();
    Show();
    popup->SnapTo(Block(0).transform().Position());
    const Platform::Picture real = Draw();
    Keep(real, "level-list-top.png");
    Platform::Text& title = *Block(1).title;
    ui->Refresh();
    Platform::ScreenRect region = title.GetComponent<Platform::RectTransform>()->WorldRect();
    region.width = std::min(region.width, 220.0f);  // the label, not the empty rest of its line
    const std::string shown = title.GetText();
    ASSERT_EQ(shown, "章节 2 ");

    // The same title with characters no typeface has: each drawn as the box.
    title.SetText("\U0010FFFD\U0010FFFD 2 ");
    const Platform::Picture boxes = Draw();
    title.SetText(shown);

    const Platform::Picture a = Cut(real, region), b = Cut(boxes, region);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const auto& p = a.pixels[i];
        const auto& q = b.pixels[i];
        differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 90 ? 1 : 0;
    }
    EXPECT_GT(Dark(a), 150) << "ink where the title is";
    EXPECT_GT(Dark(b), 150) << "the boxes have ink too";
    EXPECT_GT(differing, 150) << "the characters are not the boxes";

    // Both crops stacked, for a reader to see.
    Platform::Picture pair{a.width, a.height * 2, a.pixels};
    pair.pixels.insert(pair.pixels.end(), b.pixels.begin(), b.pixels.end());
    Keep(pair, "chapter-title-glyphs.png");
}

TEST_F(LevelListPictureTest, TheGuidedUnlockDimsAllButTheUnlockButton) {
    Build({{0, 6, 0}, {0, 6, 10}, {0, 6, 15}, {0, 6, 15}}, 5);
    for (int i = 0; i < 6; ++i) catalogue->LevelData()[i]->GainStar(2);
    GameData::SetStar(10);
    Show();
    ASSERT_TRUE(popup->TutorialShown());
    const Platform::Picture picture = Draw();
    Keep(picture, "level-list-guided.png");
    const Platform::ScreenRect open =
        StarUnlock(1).GetComponent<Platform::RectTransform>()->WorldRect();
    const Platform::Vector2 inside{open.x + 12, open.y + open.height * 0.5f};
    const Platform::Vector2 above{inside.x, open.y + open.height + 40};
    const auto brightness = [](const Platform::Rgba8& p) { return p.r + p.g + p.b; };
    // The button's own orange against the block's cream, dimmed by the frame.
    EXPECT_GT(At(picture, inside).r, 150);
    EXPECT_LT(brightness(At(picture, above)), 3 * 140);
}

// The burst of an unlock is drawn over the list, on the block that opened:
// gold sparkles there, none far from it.
TEST_F(LevelListPictureTest, TheUnlockBurstSparklesOverTheOpenedChapter) {
    Build();
    catalogue->ChapterData()[1]->SetUnlocked(true);
    GameData::SetStar(15);
    auto* hud = AddInterfaceRoot();
    Platform::GameObject* layer = Create("Effects");
    layer->AddComponent<Platform::Canvas>()->sortOrder = 60;
    Platform::GameObject* effect = Create("Unlock burst", layer);
    effect->SetActive(false);
    effect->AddComponent<Platform::RectTransform>()->Stretch();
    hud->unlockParticle = effect->AddComponent<Platform::UiBurst>();
    Show();
    Reveal(StarUnlock(2));
    Tap(StarUnlock(2));
    StepFrames(24);
    const Platform::Picture picture = Draw();
    Keep(picture, "level-list-unlock-burst.png");
    const Platform::ScreenRect block =
        Block(2).GetComponent<Platform::RectTransform>()->WorldRect();
    int on = 0, off = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Platform::Rgba8 p = picture.At(x, y);
            // The sparkles' gold: neither the cream of an open block nor its grey.
            if (!(p.r > 220 && p.g > 170 && p.b < 120)) continue;
            const bool near = x >= block.x && x <= block.x + block.width &&
                              y >= block.y - block.height * 0.3f &&
                              y <= block.y + block.height * 1.3f;
            ++(near ? on : off);
        }
    EXPECT_GT(on, 400) << "sparkles over the block";
    EXPECT_LT(off, on / 20) << "and hardly any elsewhere";
}

}  // namespace
}  // namespace GameUiTests
