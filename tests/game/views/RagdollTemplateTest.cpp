// The ragdoll components as data files author them: the shipped figure's
// fields, the inert settings, and the ground layers the loader refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "game/GameComponents.hpp"
#include "game/views/RagdollController.hpp"
#include "platform/scene/Layers.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "support/EngineFixture.hpp"

namespace GameViewsTests {
namespace {

using namespace Platform;
using Lurkwood::Views::RagdollController;
using ::testing::HasSubstr;

// The shipped figure is read from the real asset directory, while the other tests write a
// one-component prefab into a temporary asset root and load it through the same library and
// instantiation path.
class RagdollTemplateTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Registered before any load, so that the type name "RagdollController" in the JSON can be
        // resolved.
        Lurkwood::RegisterGameComponents();
        // The process id keeps test processes running at the same time out of each other's files.
        root = std::filesystem::temp_directory_path() /
               ("lurkwood-ragdoll-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "prefabs");
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw, so the base teardown still runs.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        EngineTest::TearDown();
    }
    // A bare object carrying one RagdollController with `fields` added.
    RagdollController* Load(const std::string& fields) {
        // `fields` is spliced in right after the type, so it must be empty or begin with a comma.
        // The temporary stream closes at the end of this statement, which puts the file on disk
        // before the library reads it.
        std::ofstream(root / "prefabs" / "figure.json")
            << R"({ "name": "Figure", "components": [ { "type": "RagdollController")" + fields +
                   " } ] }";
        TemplateLibrary library(root);
        return Instantiate(*library.Load("prefabs/figure"))->GetComponent<RagdollController>();
    }
    std::filesystem::path root;
};

TEST_F(RagdollTemplateTest, TheShippedFigureNamesEveryPartAndTheGround) {
    TemplateLibrary library(LURKWOOD_ASSET_DIR);
    GameObject* figure = Instantiate(*library.Load("prefabs/ragdoll"));
    auto* ragdoll = figure->GetComponentInChildren<RagdollController>();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_NE(ragdoll->COM, nullptr);
    for (Rigidbody* part : {ragdoll->hip, ragdoll->body, ragdoll->head, ragdoll->hand_R,
                            ragdoll->foot_L, ragdoll->upperLeg_R, ragdoll->arm_L}) {
        ASSERT_NE(part, nullptr);
        EXPECT_NE(part->GetComponent<ConfigurableJoint>(), nullptr) << part->gameObject().Name();
    }
    // The ground layer is a bit mask, whereas an object's layer below is a single index.
    EXPECT_EQ(ragdoll->groundLayer, Layers::Mask("Default"));
    EXPECT_EQ(ragdoll->hip->gameObject().Layer(), Layers::NameToLayer("Player"))
        << "off the ground probe's layers";
}

TEST_F(RagdollTemplateTest, ReadsTheTuningAndTheInertSettings) {
    // A plain number is taken as the mask itself: 5 is binary 101, layers 0 and 2. limbStrength is
    // left out on purpose, to show its default survives.
    RagdollController* r = Load(
        R"(, "moveSpeed": 4, "balanceHeight": 3, "useStepPrediction": false, "groundLayer": 5,
             "turnSpeed": 1, "jumpForce": 2, "reachSensitivity": 3, "canBeKnockoutByImpact": false,
             "requiredForceToBeKO": 4, "canPunch": false, "punchForce": 5)");
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->moveSpeed, 4);
    EXPECT_FLOAT_EQ(r->balanceHeight, 3);
    EXPECT_FALSE(r->useStepPrediction);
    EXPECT_EQ(r->groundLayer, 5u);
    EXPECT_FLOAT_EQ(r->punchForce, 5);
    EXPECT_FALSE(r->canPunch);
    EXPECT_FLOAT_EQ(r->limbStrength, 500) << "unauthored: the default";
}

TEST_F(RagdollTemplateTest, RefusesGroundLayersItCannotName) {
    struct Case {
        const char* value;
        const char* message;
    };
    // An unknown name, a name outside an array, and a number inside one: numbers count only on
    // their own, as the whole mask.
    const Case cases[] = {{R"(["Nowhere"])", "no layer is named \"Nowhere\""},
                          {R"("Default")", "expected an array of layer names or a number"},
                          {R"([3])", "no layer is named 3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        try {
            Load(std::string(R"(, "groundLayer": )") + c.value);
            // Reached only when the load did not throw; being non-fatal, it lets the remaining
            // cases run.
            ADD_FAILURE() << "loaded";
        } catch (const TemplateError& e) {
            // The error has to name the field as well as the reason.
            EXPECT_THAT(e.what(), HasSubstr("groundLayer"));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

}  // namespace
}  // namespace GameViewsTests
