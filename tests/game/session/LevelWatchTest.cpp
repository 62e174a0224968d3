// The author's reload: an edit of the level's template or of a prefab it
// uses brings a new copy of the level; an edit that does not load leaves the
// level on screen and says why; nothing else is reloaded for.
#include "game/session/LevelWatch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "framework/ads/OfflineMediation.hpp"
#include "game/boot/Game.hpp"
#include "game/session/ScriptedTestLevel.hpp"
#include "game/views/ILevel.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "platform/log/Log.hpp"
#include "support/ReadyServices.hpp"

namespace GameSessionTests {
namespace {

namespace fs = std::filesystem;

using Testing::ReadyAnalytics;
using Testing::ReadyRemoteConfig;

class LevelWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedTestLevel::Register();
        fs::copy(fs::path(LURKWOOD_TEST_DATA) / "session", assets, fs::copy_options::recursive);
        Lurkwood::GameOptions options;
        options.assetRoot = assets;
        options.services.dataDir = scratch.Path() / "data";
        options.services.withoutServiceDelays = true;
        options.services.analytics.push_back(std::make_unique<ReadyAnalytics>());
        options.services.remoteConfig = std::make_unique<ReadyRemoteConfig>();
        options.services.mediation = std::make_unique<Vantoril::AdsSystem::OfflineMediation>();
        game = std::make_unique<Lurkwood::Game>(std::move(options));
        driver = std::make_unique<Platform::HeadlessDriver>(game->Engine());
        watch =
            std::make_unique<Lurkwood::Session::LevelWatch>(*game, std::chrono::milliseconds(0));
        ASSERT_TRUE(RunToLevel());
        ASSERT_FALSE(watch->Poll()) << "the first level on screen starts the watch";
    }
    void TearDown() override {
        watch.reset();
        game.reset();
    }
    // Frames until a level is on screen, at most ten seconds' worth.
    bool RunToLevel() {
        int frames = 0;
        game->Run(*driver,
                  [&] { return (game->GameStartUp() && game->Level()) || ++frames > 600; });
        return game->Level() != nullptr;
    }
    // An edit as an editor saves it; the time moves on so that a file system
    // of coarse times sees it too.
    void Write(const std::string& relative, const std::string& text) {
        const fs::path file = assets / relative;
        const bool existed = fs::exists(file);
        const auto before = existed ? fs::last_write_time(file) : fs::file_time_type{};
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
        if (existed) fs::last_write_time(file, before + std::chrono::seconds(1));
    }

    Testing::ScratchDirectory scratch;
    const fs::path assets = scratch.Path() / "assets";
    std::unique_ptr<Lurkwood::Game> game;
    std::unique_ptr<Platform::HeadlessDriver> driver;
    std::unique_ptr<Lurkwood::Session::LevelWatch> watch;
    Platform::LogCapture log;
};

constexpr const char* kWinWithCrate = R"({
  "name": "Test_Win",
  "components": [ { "type": "ScriptedTestLevel", "pursuer": "Enemy" } ],
  "children": [ { "name": "Ground" }, { "name": "Player", "position": [1, 0, -4] },
                { "prefab": "crate" } ]
})";

TEST_F(LevelWatchTest, AnEditOfTheTemplateOrItsPrefabBringsANewCopy) {
    EXPECT_FALSE(watch->Poll()) << "nothing changed";
    Write("prefabs/crate.json", R"({"name": "Crate"})");
    Write("levels/Test_Win.json", kWinWithCrate);
    ASSERT_TRUE(watch->Poll());
    EXPECT_EQ(game->Level(), nullptr) << "torn down for the new copy";
    ASSERT_TRUE(RunToLevel());
    EXPECT_FALSE(watch->Poll());

    // The new copy pulled in the prefab: it is watched from now on.
    Write("prefabs/crate.json", R"({"name": "Crate", "position": [2, 0, 0]})");
    ASSERT_TRUE(watch->Poll());
    ASSERT_TRUE(RunToLevel());
    EXPECT_EQ(watch->Reloads(), 2u);
}

TEST_F(LevelWatchTest, AnEditThatDoesNotLoadKeepsTheLevelAndIsLookedPast) {
    auto* onScreen = game->Level();
    Write("levels/Test_Win.json", R"({"name": "Test_Win", "components": [)");
    EXPECT_FALSE(watch->Poll());
    EXPECT_EQ(game->Level(), onScreen);
    const auto errors = log.Texts(Platform::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("not reloaded"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("Test_Win.json: malformed JSON at line 1"), std::string::npos)
        << errors.back();

    Write("levels/Test_Win.json", kWinWithCrate);
    EXPECT_FALSE(watch->Poll()) << "its prefab is missing";
    Write("prefabs/crate.json", R"({"name": "Crate"})");
    EXPECT_TRUE(watch->Poll()) << "the missing prefab, once made, is noticed";
}

TEST_F(LevelWatchTest, OtherLevelsFilesAreNotWatched) {
    Write("levels/Test_Lose.json", R"({"name": "Test_Lose"})");
    EXPECT_FALSE(watch->Poll());
    EXPECT_EQ(watch->Reloads(), 0u);
}

}  // namespace
}  // namespace GameSessionTests
