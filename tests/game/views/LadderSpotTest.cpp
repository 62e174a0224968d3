// Every ladder spot of the shipped levels is where a ladder stands set up
// against a climbable wall: a ladder carried there is a way up. A spot
// anywhere else would let the search choose it for a climb that leads
// nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/GameComponents.hpp"
#include "game/views/Ladder.hpp"
#include "game/views/LadderPlaceHolder.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "support/EngineFixture.hpp"

namespace GameViewsTests {
namespace {

using Lurkwood::Views::Ladder;
using Lurkwood::Views::LadderPlaceHolder;

class LadderSpotTest : public Testing::EngineTest {};

TEST_F(LadderSpotTest, EveryShippedSpotStandsAgainstAClimbableWall) {
    Lurkwood::RegisterGameComponents();
    Platform::TemplateLibrary library{LURKWOOD_ASSET_DIR};
    int spots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(LURKWOOD_ASSET_DIR) / "levels")) {
        if (entry.path().extension() != ".json") continue;
        const std::string level = "levels/" + entry.path().stem().string();
        SCOPED_TRACE(level);
        engine.reset();
        engine = std::make_unique<Platform::Engine>();
        Platform::Instantiate(*library.Load(level));
        StepFrames(1);
        const auto placeholders = engine->FindObjectsOfType<LadderPlaceHolder>();
        if (placeholders.empty()) continue;
        const auto ladders = engine->FindObjectsOfType<Ladder>();
        ASSERT_FALSE(ladders.empty()) << "spots without a ladder";
        Ladder& ladder = *ladders.front();
        for (LadderPlaceHolder* spot : placeholders) {
            SCOPED_TRACE(spot->gameObject().Name());
            ladder.transform().SetPosition(spot->transform().Position());
            ladder.transform().SetRotation(spot->transform().Rotation());
            EXPECT_TRUE(ladder.StandsAgainstClimbableWall());
            ++spots;
        }
    }
    EXPECT_GT(spots, 5);
}

}  // namespace
}  // namespace GameViewsTests
