// A level keeps the navigation tiles of its start beside its template: the
// first run writes them, later runs take them, and a file damaged in between
// costs a warning and a rebuild, never the play: every run reports the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/session/LevelRun.hpp"
#include "game/session/RunReport.hpp"
#include "game/views/ShippedLevelFixture.hpp"
#include "support/ShippedAssetsCopy.hpp"

namespace GameViewsTests {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> TileFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".navtiles") files.push_back(entry.path());
    return files;
}

class LevelTileStoreTest : public ShippedLevelTest {
protected:
    // A ladder level: the pursuer's search rebuilds from the stored start.
    std::string Report(const std::string& data) {
        auto options = Options("2-02", StoredScript("2-02"), data);
        options.assetRoot = root;
        return Lurkwood::Session::ReportJson(Lurkwood::Session::RunLevel(options)).dump(2);
    }
    fs::path root;
};

TEST_F(LevelTileStoreTest, RunsWithoutWithAndWithADamagedTileFileReportTheSame) {
    root = dir / "assets";
    Testing::CopyShippedAssets(root);
    for (const fs::path& file : TileFiles(root / "levels")) fs::remove(file);

    const std::string built = Report("built");
    const auto files = TileFiles(root / "levels");
    ASSERT_EQ(files.size(), 1u) << "the level's start should be kept beside it";
    const fs::path file = files[0];
    const auto written = fs::last_write_time(file);

    EXPECT_EQ(Report("stored"), built);
    EXPECT_EQ(fs::last_write_time(file), written) << "nothing new to keep";
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Warning).empty());

    {
        std::fstream damage(file, std::ios::binary | std::ios::in | std::ios::out);
        const auto middle = static_cast<std::streamoff>(fs::file_size(file) / 2);
        damage.seekg(middle);
        const char byte = static_cast<char>(damage.get());
        damage.seekp(middle);
        damage.put(static_cast<char>(byte ^ 0x10));
    }
    EXPECT_EQ(Report("damaged"), built);
    const auto warnings = log.Texts(Platform::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];

    log.Clear();
    EXPECT_EQ(Report("rewritten"), built);
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Warning).empty()) << "written anew, sound";
}

}  // namespace
}  // namespace GameViewsTests
