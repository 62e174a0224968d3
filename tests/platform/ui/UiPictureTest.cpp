// Pictures read from PNG files into the atlas: a level's hint picture shows
// as a grey-scale image, and a file that cannot be read is refused rather
// than drawn as garbage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiFixture.hpp"
#include "platform/render/Picture.hpp"
#include "platform/ui/UiResources.hpp"
#include "platform/ui/UiSprites.hpp"

namespace UiTests {
namespace {

class UiPictureTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("lurkwood-picture-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        UiTest::TearDown();
    }
    std::filesystem::path dir;
};

TEST_F(UiPictureTest, APngBecomesAGreyScalePictureOnceUnderItsName) {
    // Four pixels: white, black, mid grey, white but half transparent.
    Platform::Picture png{
        2, 2, {{255, 255, 255, 255}, {0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 128}}};
    png.WritePng(dir / "hint.png");
    UiResources& resources = ui->Resources();
    const UiSprite* sprite = resources.Sprites().LoadPicture("test/picture", dir / "hint.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->region.width, 2);
    EXPECT_EQ(sprite->region.height, 2);
    const UiAtlas& atlas = resources.Atlas();
    EXPECT_EQ(atlas.At(sprite->region, 0, 0), 255);
    EXPECT_EQ(atlas.At(sprite->region, 1, 0), 0);
    EXPECT_NEAR(atlas.At(sprite->region, 0, 1), 128, 1);
    EXPECT_NEAR(atlas.At(sprite->region, 1, 1), 128, 1);
    EXPECT_EQ(resources.Sprites().LoadPicture("test/picture", dir / "other.png"), sprite)
        << "the name is taken: the picture already there";
}

TEST_F(UiPictureTest, AMissingOrBrokenFileIsNoPicture) {
    std::ofstream(dir / "broken.png") << "not a png";
    UiSprites& sprites = ui->Resources().Sprites();
    EXPECT_EQ(sprites.LoadPicture("test/absent", dir / "absent.png"), nullptr);
    EXPECT_EQ(sprites.LoadPicture("test/broken", dir / "broken.png"), nullptr);
    EXPECT_EQ(sprites.Find("test/broken"), nullptr);
}

}  // namespace
}  // namespace UiTests
