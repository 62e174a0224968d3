// The whole game played by the real program from a fresh launch, by one
// script: every level of the catalogue in play order by its stored solution,
// each win popup's next, the rating prompt put off when it comes, and at the
// end of each chapter the level list, where the next chapter is bought with
// stars and its first level opened. The save decoded at the end holds three
// stars for every level and every chapter open, paid for in stars.
//
// A script's clock runs on from the first level's first frame, so each level's
// moves are placed at the frame that level will open in: a reload always
// takes the same frames, measured once by a short run from the same launch.
// Solutions are timed from a level's first frame and a level that waits
// longer for its first move may well play out differently.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.hpp"
#include "framework/ads/OfflineMediation.hpp"
#include "framework/core/GameServices.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/CatalogueLoader.hpp"
#include "framework/levels/ChapterData.hpp"
#include "framework/levels/LevelData.hpp"
#include "framework/levels/LevelManager.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "support/ReadyServices.hpp"

namespace ProgramTests {
namespace {

using Vantoril::LevelSystem::LevelManager;

const std::filesystem::path kAssets = LURKWOOD_ASSET_DIR;
// Headless frames step by this much. Clicks and level starts fall on whole
// frames of it, so each solution keeps its own offsets from its level's
// first frame, as the level checker plays it.
constexpr double kFrame = Platform::HeadlessDriver::kDefaultFrameTime;
// From a level's last scripted move to its win popup's buttons: the slowest
// pursuers' search (some 8 s on the shipped levels), the level's end event two
// seconds after the outcome, and the popup counting its stars in.
constexpr double kToWinButtons = 20.0;
// The level list's arrival, and the unlock's, before the next press on it.
constexpr double kListSettles = 1.0;
constexpr double kUnlockSettles = 0.5;
// The rating prompt comes after this many wins, tutorials counted.
constexpr int kRatingWin = 4;

std::int64_t Frames(double seconds) {
    return static_cast<std::int64_t>(std::ceil(seconds / kFrame - 1e-6));
}

struct Level {
    std::string id;
    int chapter = 0;
    bool tutorial = false;
};

// The catalogue's levels in play order: per chapter, its tutorials first.
std::vector<Level> PlayOrder(const LevelManager& catalogue) {
    std::vector<Level> order;
    const auto& chapters = catalogue.ChapterData();
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        for (const auto* tutorial : chapters[c]->TutLevels())
            order.push_back({tutorial->Id(), static_cast<int>(c), true});
        for (const auto* level : chapters[c]->LevelData())
            order.push_back({level->Id(), static_cast<int>(c), false});
    }
    return order;
}

nlohmann::json Solution(const std::string& id) {
    std::ifstream in(kAssets / "solutions" / (id + ".json"));
    EXPECT_TRUE(in) << "no stored solution for " << id;
    return in ? nlohmann::json::parse(in) : nlohmann::json{{"events", nlohmann::json::array()}};
}

// One script built frame by frame: a level's moves at the frame it opens in,
// clicks at the frames the screens are ready for them.
class Script {
public:
    // The solution's events shifted to a level that opens at `start`; the
    // frame of its last one.
    std::int64_t Play(const std::string& id, std::int64_t start) {
        std::int64_t last = start;
        const nlohmann::json solution = Solution(id);
        for (auto event : solution["events"]) {
            const double t = event["t"].get<double>();
            event["t"] = static_cast<double>(start) * kFrame + t;
            events.push_back(std::move(event));
            last = start + Frames(t);
        }
        return last;
    }
    void Click(std::int64_t frame, const std::string& button) {
        events.push_back({{"t", static_cast<double>(frame) * kFrame}, {"click", button}});
    }
    // Nothing pressed: keeps the run going past a level's end to this frame.
    void Idle(std::int64_t frame) {
        events.push_back({{"t", static_cast<double>(frame) * kFrame}, {"joystick", {0, 0}}});
    }
    double End() const { return events.empty() ? 0 : events.back()["t"].get<double>(); }
    std::string Text() const { return nlohmann::json{{"events", events}}.dump(); }

private:
    nlohmann::json events = nlohmann::json::array();
};

class LaunchPlaythroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        catalogue =
            Vantoril::LevelSystem::CatalogueLoader::Load(Vantoril::Records::RecordFiles(kAssets));
        order = PlayOrder(*catalogue);
        ASSERT_GE(order.size(), 2u);
    }

    // The program from a fresh launch in `data` playing `script`, for at most
    // `tail` seconds past its last event; its report.
    nlohmann::json Run(const std::string& name, const Script& script, double tail,
                       const std::filesystem::path& data, ProgramResult& result) {
        const auto input = scratch.Path() / (name + ".json");
        const auto report = scratch.Path() / (name + "-report.json");
        std::ofstream(input) << script.Text();
        const auto logs = scratch.Path() / name;
        std::filesystem::create_directories(logs);
        ProgramRun run;
        run.command = {kProgram.string(), "--headless",
                       "--data-dir",      data.string(),
                       "--input",         input.string(),
                       "--report",        report.string(),
                       "--max-seconds",   std::to_string(script.End() + tail)};
        run.logs = logs;
        run.limit = std::chrono::minutes(3);
        result = run.Start();
        std::ifstream in(report);
        if (!in) {
            ADD_FAILURE() << name << ": no report\n" << result.err;
            return nlohmann::json::object();
        }
        return nlohmann::json::parse(in);
    }

    // Frames from a next press on a win popup to the first frame of the level
    // it opens: the first level won, its next pressed, the second one's start.
    std::int64_t ReloadFrames() {
        Script script;
        const std::int64_t press = script.Play(order[0].id, 0) + Frames(kToWinButtons);
        script.Click(press, "NextBtn");
        script.Idle(press + Frames(5));
        ProgramResult result;
        const auto report = Run("reload", script, 0, scratch.Path() / "reload-data", result);
        const auto& levels = report.value("levels", nlohmann::json::array());
        if (levels.size() != 2 || levels[1]["level"] != order[1].id) {
            ADD_FAILURE() << "the first level did not lead to the second: " << report.dump(1);
            return 0;
        }
        return std::llround(levels[1]["states"][0]["t"].get<double>() / kFrame) - press;
    }

    Testing::ScratchDirectory scratch;
    std::unique_ptr<LevelManager> catalogue;
    std::vector<Level> order;
};

// What the stored file says about every level and chapter, read by the
// game's own records from a copy of the save.
struct DecodedSave {
    std::vector<std::pair<std::string, int>> stars;
    std::vector<bool> chaptersOpen;
    int starTotal = 0;
};

DecodedSave Decode(const std::filesystem::path& save, const std::filesystem::path& scratch) {
    const auto copy = scratch / "decoded";
    std::filesystem::create_directories(copy);
    std::filesystem::copy(save, copy, std::filesystem::copy_options::recursive);
    Vantoril::GameCore::GameServicesOptions options;
    options.dataDir = copy;
    options.analytics.push_back(std::make_unique<Testing::ReadyAnalytics>());
    options.mediation = std::make_unique<Vantoril::AdsSystem::OfflineMediation>();
    options.remoteConfig = std::make_unique<Testing::ReadyRemoteConfig>();
    Vantoril::GameCore::GameServices services(std::move(options));
    auto catalogue =
        Vantoril::LevelSystem::CatalogueLoader::Load(Vantoril::Records::RecordFiles(kAssets));
    catalogue->Initialize();
    Vantoril::GameCore::ServiceLocator::Register<LevelManager>(catalogue.get());
    DecodedSave out;
    for (const auto* chapter : catalogue->ChapterData()) {
        out.chaptersOpen.push_back(chapter->Unlocked());
        for (const auto& list : {chapter->TutLevels(), chapter->LevelData()})
            for (const auto* level : list) out.stars.emplace_back(level->Id(), level->Star());
    }
    out.starTotal = Vantoril::DataStorage::GameData::Star();
    Vantoril::GameCore::ServiceLocator::Unregister<LevelManager>();
    return out;
}

TEST_F(LaunchPlaythroughTest, EveryLevelInOrderByItsSolutionEveryChapterBoughtWithStars) {
    const std::int64_t reload = ReloadFrames();
    ASSERT_GT(reload, 0);

    Script script;
    std::vector<std::int64_t> starts;
    std::int64_t start = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        starts.push_back(start);
        std::int64_t press = script.Play(order[i].id, start) + Frames(kToWinButtons);
        if (i + 1 == order.size()) break;  // the run ends with the last level's end
        if (static_cast<int>(i) + 1 == kRatingWin) {
            script.Click(press, "LaterBtn");
            press += Frames(kUnlockSettles);
        }
        script.Click(press, "NextBtn");
        const Level& next = order[i + 1];
        if (next.chapter != order[i].chapter) {
            // The next chapter is locked: next opens the level list instead.
            press += Frames(kListSettles);
            script.Click(press, "Unlock " + std::to_string(next.chapter + 1));
            press += Frames(kUnlockSettles);
            // The chapter's first ordinary level; its tutorials come first.
            const auto first = std::find_if(order.begin(), order.end(), [&](const Level& l) {
                return l.chapter == next.chapter && !l.tutorial;
            });
            ASSERT_NE(first, order.end());
            script.Click(press, "Level " + first->id);
        }
        start = press + reload;
    }

    const auto data = scratch.Path() / "data";
    ProgramResult result;
    const auto report = Run("playthrough", script, 60, data, result);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::istringstream out(result.out + result.err);
    for (std::string line; std::getline(out, line);)
        EXPECT_EQ(line.find("script click at"), std::string::npos) << line;
    EXPECT_EQ(report.value("endedBy", ""), "gameEnd");

    const auto& levels = report.value("levels", nlohmann::json::array());
    ASSERT_EQ(levels.size(), order.size()) << report.dump(1).substr(0, 4000);
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i].id);
        EXPECT_EQ(levels[i]["level"], order[i].id);
        EXPECT_NEAR(levels[i]["states"][0]["t"].get<double>(), starts[i] * kFrame, kFrame / 2)
            << "opened at another frame than its moves were placed for";
        EXPECT_EQ(levels[i]["outcome"], "win");
        EXPECT_EQ(levels[i]["stars"], 3);
    }

    const DecodedSave save = Decode(data, scratch.Path());
    ASSERT_EQ(save.stars.size(), order.size());
    int earned = 0, spent = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(save.stars[i].first, order[i].id);
        EXPECT_EQ(save.stars[i].second, 3) << order[i].id;
        if (!order[i].tutorial) earned += 3;
    }
    for (std::size_t c = 0; c < save.chaptersOpen.size(); ++c) {
        EXPECT_TRUE(save.chaptersOpen[c]) << "chapter " << c + 1;
        spent += catalogue->ChapterData()[c]->RequiredStar();
    }
    EXPECT_EQ(save.starTotal, earned - spent) << "every chapter paid for in stars";
}

}  // namespace
}  // namespace ProgramTests
