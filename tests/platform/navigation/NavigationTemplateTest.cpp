// The navigation components as data files author them: their type names,
// field names and references.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshPiece.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/NavigationComponents.hpp"
#include "platform/navigation/OffMeshLink.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "support/EngineFixture.hpp"

namespace NavigationTests {
namespace {

using namespace Platform;

// One level holding all four navigation components. Object references are paths from the level's
// root: "." is the root itself, which carries the surface, and "Ladder/Foot" is a grandchild, even
// when the component naming it sits on Ladder. The link gives both end objects and end points, so
// the test can tell which of the two decides its position.
constexpr const char* kLevel = R"({
  "name": "Level",
  "components": [ {
    "type": "NavMeshSurface", "agentTypeId": 1, "agentRadius": 0.3, "agentHeight": 1.8,
    "agentClimb": 0.3, "agentMaxSlope": 40, "cellSize": 0.1, "cellHeight": 0.05,
    "tileSize": 48, "layerMask": ["Default", "Water"], "minRegionArea": 1, "queryExtents": [1, 2, 1],
    "areaCosts": [1, 3]
  } ],
  "children": [
    { "name": "Pursuer", "components": [ {
      "type": "NavMeshAgent", "surface": ".", "agentTypeId": 1, "speed": 5,
      "angularSpeed": 200, "acceleration": 10, "stoppingDistance": 0.5, "baseOffset": 0.1,
      "offMeshLinkSpeed": 2, "avoidancePriority": 99, "updatePosition": false,
      "updateRotation": false, "autoTraverseOffMeshLink": false
    } ] },
    { "name": "Ladder",
      "components": [
        { "type": "NavMeshPiece", "shape": "Ramp", "center": [0, 1, 0], "size": [0.8, 3, 3],
          "area": 2 },
        { "type": "OffMeshLink", "start": "Ladder/Foot", "end": "Ladder/Top",
          "startPoint": [1, 0, 0], "endPoint": [2, 0, 0], "bidirectional": false,
          "radius": 0.4, "area": 1 }
      ],
      "children": [ { "name": "Foot" }, { "name": "Top", "position": [0, 3, 1] } ] }
  ]
})";

// Writes the level to a real file in a temporary directory, so the test takes the same way as
// authored data: library, parsing, then instantiation.
class NavigationTemplateTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The level names its components by type, so the types are registered before anything is
        // loaded.
        RegisterNavigationComponents();
        // The process id keeps test processes that run at the same time out of each other's
        // directories.
        root = std::filesystem::temp_directory_path() /
               ("lurkwood-navigation-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "levels");
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before the library reads it.
        std::ofstream(root / "levels" / "nav.json") << kLevel;
    }
    void TearDown() override {
        std::error_code ec;
        // With the error code a failed removal does not throw, so the base class still gets its
        // TearDown.
        std::filesystem::remove_all(root, ec);
        EngineTest::TearDown();
    }
    std::filesystem::path root;
};

TEST_F(NavigationTemplateTest, ComponentsReadEveryAuthoredField) {
    TemplateLibrary library(root);
    // The template's name is its path under the root without the extension: levels/nav is read
    // from levels/nav.json.
    GameObject* level = Instantiate(*library.Load("levels/nav"));

    const auto* surface = level->GetComponent<NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->agentTypeId, 1);
    EXPECT_FLOAT_EQ(surface->agentRadius, 0.3f);
    EXPECT_FLOAT_EQ(surface->agentHeight, 1.8f);
    EXPECT_FLOAT_EQ(surface->agentClimb, 0.3f);
    EXPECT_FLOAT_EQ(surface->agentMaxSlope, 40);
    EXPECT_FLOAT_EQ(surface->cellSize, 0.1f);
    EXPECT_FLOAT_EQ(surface->cellHeight, 0.05f);
    EXPECT_EQ(surface->tileSize, 48);
    // Layer names become bits of the mask: Default is layer 0 and Water layer 4, which gives 1 +
    // 16 = 17.
    EXPECT_EQ(surface->layerMask, (1u << 0) | (1u << 4));
    EXPECT_FLOAT_EQ(surface->minRegionArea, 1);
    EXPECT_EQ(surface->queryExtents, Vector3(1, 2, 1));
    EXPECT_EQ(surface->areaCosts, (std::vector<float>{1, 3}));

    auto* agent = level->Find("Pursuer")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    // The "." reference has become a pointer to this very surface, not to a copy.
    EXPECT_EQ(agent->Surface(), surface);
    EXPECT_EQ(agent->agentTypeId, 1);
    EXPECT_FLOAT_EQ(agent->speed, 5);
    EXPECT_FLOAT_EQ(agent->angularSpeed, 200);
    EXPECT_FLOAT_EQ(agent->acceleration, 10);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.5f);
    EXPECT_FLOAT_EQ(agent->baseOffset, 0.1f);
    EXPECT_FLOAT_EQ(agent->offMeshLinkSpeed, 2);
    EXPECT_EQ(agent->avoidancePriority, 99);
    EXPECT_FALSE(agent->updatePosition);
    EXPECT_FALSE(agent->updateRotation);
    EXPECT_FALSE(agent->autoTraverseOffMeshLink);

    GameObject* ladder = level->Find("Ladder");
    const auto* piece = ladder->GetComponent<NavMeshPiece>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->shape, NavMeshPieceShape::Ramp);
    EXPECT_EQ(piece->center, Vector3(0, 1, 0));
    EXPECT_EQ(piece->size, Vector3(0.8f, 3, 3));
    EXPECT_EQ(piece->area, 2);
    const auto* link = ladder->GetComponent<OffMeshLink>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->startObject, ladder->Find("Foot"));
    EXPECT_EQ(link->endObject, ladder->Find("Top"));
    // Top stands at (0, 3, 1) under parents that have no offset, so this is its world position.
    // The end object takes precedence over endPoint (2, 0, 0), which is still read and kept, as
    // the checks below show.
    EXPECT_EQ(link->WorldEnd(), Vector3(0, 3, 1));
    EXPECT_EQ(link->startPoint, Vector3(1, 0, 0));
    EXPECT_EQ(link->endPoint, Vector3(2, 0, 0));
    EXPECT_FALSE(link->bidirectional);
    EXPECT_FLOAT_EQ(link->radius, 0.4f);
    EXPECT_EQ(link->area, 1);
}

}  // namespace
}  // namespace NavigationTests
