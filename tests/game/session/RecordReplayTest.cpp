// A play recorded as it happens (in a window, at whatever real frame times
// the machine gave) replays headless to the same report: outcome, turns,
// stars, frames and every stored value.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/session/RunReport.hpp"
#include "game/views/ShippedLevelFixture.hpp"
#include "platform/app/IFrameDriver.hpp"
#include "platform/scene/Engine.hpp"

namespace GameSessionTests {
namespace {

using Lurkwood::Session::InputScript;
using Lurkwood::Session::ReportJson;
using Lurkwood::Session::RunLevel;

// Frames of uneven real length, as a busy machine gives a window: 8 to 40
// ms, from a fixed seed so that the test is the same every time.
class JitteryDriver final : public Platform::IFrameDriver {
public:
    explicit JitteryDriver(Platform::Engine& engine) : engine(engine) {}
    void StepFrame() override {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const float dt = 0.008f + 0.032f * static_cast<float>(state >> 40) / float(1 << 24);
        engine.Step(dt);
        ++*stepped;
    }
    bool QuitRequested() const override { return false; }

    Platform::Engine& engine;
    std::uint64_t state = 12345;
    std::shared_ptr<std::uint64_t> stepped = std::make_shared<std::uint64_t>(0);
};

// Level 1-02: out to the crate, a grab, back into the doorway, Done.
constexpr const char* kSolve1_02 =
    R"([{"t": 0.0, "joystick": [0, 1]}, {"t": 1.0, "joystick": [0, 0]},
        {"t": 1.7, "joystick": [0, -1]}, {"t": 2.2, "joystick": [0, 0]},
        {"t": 2.6, "press": "done"}])";

class RecordReplayTest : public GameViewsTests::ShippedLevelTest {
protected:
    Lurkwood::Session::RunOptions Shipped(const std::string& events, const std::string& data) {
        auto options = Options("1-02", events, data);
        options.assetRoot = LURKWOOD_ASSET_DIR;
        options.maxSeconds = 60;
        return options;
    }
};

TEST_F(RecordReplayTest, AWindowPlayReplaysHeadlessToTheSameReport) {
    auto stepped = std::make_shared<std::uint64_t>(0);
    auto played = Shipped(kSolve1_02, "played");
    played.frameDriver = [stepped](Platform::Engine& engine) {
        auto driver = std::make_unique<JitteryDriver>(engine);
        driver->stepped = stepped;
        return driver;
    };
    played.record = true;
    played.seed = 4000000007u;
    const auto original = RunLevel(played);
    ASSERT_EQ(original.outcome, "win");
    ASSERT_TRUE(original.recorded);
    // The level's frames; the boot's, at other lengths than a replay's, are not.
    EXPECT_EQ(original.recorded->FrameTimes().size(), original.frames);
    EXPECT_GT(*stepped, original.frames);
    EXPECT_EQ(original.recorded->Seed(), played.seed);

    // Through the file, as --record writes it and --input reads it.
    const auto file = dir / "recorded.json";
    original.recorded->Save(file);
    auto replayed = Shipped("[]", "replayed");
    replayed.script = InputScript::Load(file);
    replayed.seed = *replayed.script.Seed();
    const auto replay = RunLevel(replayed);

    EXPECT_EQ(ReportJson(replay).dump(2), ReportJson(original).dump(2));
}

TEST_F(RecordReplayTest, WithoutItsFrameTimesTheSameEventsPlayAnotherRun) {
    auto played = Shipped(kSolve1_02, "played");
    played.frameDriver = [](Platform::Engine& engine) {
        return std::make_unique<JitteryDriver>(engine);
    };
    played.record = true;
    const auto original = RunLevel(played);
    ASSERT_TRUE(original.recorded);

    auto replayed = Shipped("[]", "replayed");
    replayed.script = InputScript(original.recorded->Events());
    const auto replay = RunLevel(replayed);
    EXPECT_NE(replay.frames, original.frames);
    EXPECT_NE(ReportJson(replay).dump(), ReportJson(original).dump());
}

TEST_F(RecordReplayTest, AHeadlessRecordingOfAScriptIsTheScriptsPlay) {
    auto played = Shipped(kSolve1_02, "played");
    played.record = true;
    const auto original = RunLevel(played);
    ASSERT_TRUE(original.recorded);
    for (const float dt : original.recorded->FrameTimes()) ASSERT_FLOAT_EQ(dt, 1.0f / 60.0f);

    auto replayed = Shipped("[]", "replayed");
    replayed.script = *original.recorded;
    EXPECT_EQ(ReportJson(RunLevel(replayed)).dump(2), ReportJson(original).dump(2));
}

}  // namespace
}  // namespace GameSessionTests
