// The render components as templates author them and as the renderer
// collects them, through the null backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/animation/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DebugDraw.hpp"
#include "platform/render/FigureRenderer.hpp"
#include "platform/render/Highlight.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleBurst.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/RingGauge.hpp"
#include "platform/render/Screen.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "support/EngineFixture.hpp"

namespace RenderTests {
namespace {

using namespace Platform;

// Takes components from authored JSON to a render list: Load writes and instantiates a template,
// Render collects the scene, and the tests inspect LastList and LastView. Each test gets its own
// renderer, so mesh cache sizes and lists start afresh.
class RenderComponentsTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Templates name components by type string, so registration has to come before the first
        // Load.
        RegisterRenderComponents();
        RegisterAnimationComponents();
        // Debug lines are static state shared between tests; they are cleared here and again in
        // TearDown so that none leak in or out.
        DebugDraw::Clear();
        // The process id keeps test processes running side by side from deleting each other's
        // files.
        root = std::filesystem::temp_directory_path() /
               ("lurkwood-render-components-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "prefabs");
    }
    void TearDown() override {
        // The error_code overload reports failure without throwing, so a directory that cannot be
        // removed does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        DebugDraw::Clear();
        EngineTest::TearDown();
    }
    GameObject* Load(const std::string& json) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the library reads it. Each call overwrites the same file.
        std::ofstream(root / "prefabs" / "thing.json") << json;
        TemplateLibrary library(root);
        return Instantiate(*library.Load("prefabs/thing"));
    }
    // A camera looking down on the origin, so the renderer has a view.
    void AddCamera() {
        GameObject* cam = Create("Camera");
        cam->AddComponent<Camera>();
        cam->transform().SetPosition({0, 10, -10});
        // From 10 up and 10 back, a pitch of 45 degrees down meets the ground exactly at the
        // origin.
        cam->transform().SetEulerAngles({45, 0, 0});
    }
    std::filesystem::path root;
    Renderer renderer{Renderer::Headless()};
};

TEST_F(RenderComponentsTest, AMeshRendererDrawsItsShapeAtItsObjectScaledBySize) {
    GameObject* wall = Load(R"({ "name": "Wall", "position": [1, 0, 2], "scale": [4, 3, 0.5],
        "components": [{ "type": "MeshRenderer", "mesh": "roundedBox", "roundness": 0.1,
                         "size": [1, 1, 1], "center": [0, 0.5, 0], "color": [0.5, 0.6, 0.7],
                         "pattern": "bricks" }] })");
    AddCamera();
    renderer.Render(*engine);
    const RenderList& list = renderer.LastList();
    ASSERT_EQ(list.meshes.size(), 1u);
    const MeshDraw& draw = list.meshes[0];
    EXPECT_EQ(renderer.Meshes().Key(draw.mesh), (MeshKey{MeshShape::RoundedBox, 0.1f, 0}));
    EXPECT_EQ(draw.material.pattern, SurfacePattern::Bricks);
    // The unit box's top corner lands on the wall's top corner.
    const Vector3 corner = Vector3(draw.model * Vector4(0.5f, 0.5f, 0.5f, 1));
    // The centre offset is applied before the object's scale: x is 0.5 * 4 + 1 = 3, y is (0.5 +
    // 0.5) * 3 = 3, and z is 0.5 * 0.5 + 2 = 2.25.
    EXPECT_NEAR(corner.x, 1 + 2, 1e-4f);
    EXPECT_NEAR(corner.y, 3, 1e-4f);
    EXPECT_NEAR(corner.z, 2 + 0.25f, 1e-4f);
    EXPECT_TRUE(renderer.LastView().hasCamera);

    // An inactive object must drop out at the next Render, as the list is rebuilt from the scene
    // each time.
    wall->SetActive(false);
    renderer.Render(*engine);
    EXPECT_TRUE(renderer.LastList().meshes.empty());
}

// One refused template: the test's name suffix, a whole component as JSON, and the text the error
// has to contain.
struct BadField {
    const char* name;
    const char* component;
    const char* field;  // the message names it
};

void PrintTo(const BadField& c, std::ostream* os) {
    *os << c.name;
}

// The base fixture is not parameterised, so the parameter comes in through WithParamInterface
// instead of TestWithParam.
class RenderFieldRejectionTest : public RenderComponentsTest,
                                 public ::testing::WithParamInterface<BadField> {};

TEST_P(RenderFieldRejectionTest, LoaderRefusesItNamingTheField) {
    try {
        Load(std::string(R"({ "name": "Bad", "components": [ )") + GetParam().component + " ] }");
        // Reached only when the bad template loads. FAIL returns from the test without throwing a
        // TemplateError, so the handler below does not swallow it.
        FAIL() << "loaded";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().field), std::string::npos) << e.what();
    }
}

// Several values sit right on a limit (count 0, radius 0, innerRadius 1), so those ranges must
// exclude their ends. RungsOnABox pairs a field with a mesh that does not take it, and Misspelled
// shows that unknown fields are refused rather than ignored.
INSTANTIATE_TEST_SUITE_P(
    Fields, RenderFieldRejectionTest,
    ::testing::Values(
        BadField{"UnknownMesh", R"({ "type": "MeshRenderer", "mesh": "cube" })", "mesh"},
        BadField{"RungsOnABox", R"({ "type": "MeshRenderer", "mesh": "box", "rungs": 4 })",
                 "rungs"},
        BadField{"NegativeSize", R"({ "type": "MeshRenderer", "size": [1, -1, 1] })", "size"},
        BadField{"UnknownPattern", R"({ "type": "MeshRenderer", "pattern": "dots" })", "pattern"},
        BadField{"PulseAboveOne", R"({ "type": "MeshRenderer", "pulse": 2 })", "pulse"},
        BadField{"NoParticles", R"({ "type": "ParticleBurst", "count": 0 })", "count"},
        BadField{"NoColours", R"({ "type": "ParticleBurst", "colors": [] })", "colors"},
        BadField{"UnknownStyle", R"({ "type": "ParticleBurst", "style": "fireworks" })", "style"},
        BadField{"FullRing", R"({ "type": "RingGauge", "innerRadius": 1 })", "innerRadius"},
        BadField{"UnknownBuild", R"({ "type": "FigureRenderer", "build": "giant" })", "build"},
        BadField{"FlatHighlight", R"({ "type": "Highlight", "radius": 0 })", "radius"},
        BadField{"Misspelled", R"({ "type": "MeshRenderer", "colour": [1, 0, 0] })", "colour"}),
    [](const auto& info) { return std::string(info.param.name); });

// The highlight is a child object switched on and off; while active it changes the parent's
// material and adds a ring mesh of its own.
TEST_F(RenderComponentsTest, AnActiveHighlightMakesItsParentGlowAndRingsTheGround) {
    GameObject* crate = Load(R"({ "name": "Crate",
        "components": [{ "type": "MeshRenderer" }],
        "children": [{ "name": "Highlight", "active": false,
                       "components": [{ "type": "Highlight", "radius": 1 }] }] })");
    AddCamera();
    renderer.Render(*engine);
    ASSERT_EQ(renderer.LastList().meshes.size(), 1u);
    EXPECT_EQ(renderer.LastList().meshes[0].material.glow, 0);

    crate->Find("Highlight")->SetActive(true);
    renderer.Render(*engine);
    const auto& meshes = renderer.LastList().meshes;
    // The order matters to the checks below: the crate's mesh comes first, the highlight's ring
    // second.
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_FLOAT_EQ(meshes[0].material.glow, Highlight::kGlow);
    EXPECT_EQ(renderer.Meshes().Key(meshes[1].mesh).shape, MeshShape::Ring);
    EXPECT_EQ(meshes[1].material.glow, 0) << "the ring is a marker, not a glowing prop";
}

TEST_F(RenderComponentsTest, ARingGaugeDrawsItsTrackAndTheFilledArcInSteps) {
    GameObject* ring = Load(R"({ "name": "Ring", "components": [{ "type": "RingGauge" }] })");
    auto* gauge = ring->GetComponent<RingGauge>();
    AddCamera();
    renderer.Render(*engine);
    EXPECT_EQ(renderer.LastList().meshes.size(), 1u) << "an empty gauge shows its track only";

    gauge->SetFill(0.5f);
    renderer.Render(*engine);
    ASSERT_EQ(renderer.LastList().meshes.size(), 2u);
    // The key's b is the filled fraction of the turn, so half a fill gives 0.5.
    EXPECT_FLOAT_EQ(renderer.Meshes().Key(renderer.LastList().meshes[1].mesh).b, 0.5f);

    // Out-of-range fills are clamped. This one is not rendered, so it adds no full arc to the
    // cache size taken next.
    gauge->SetFill(7);
    EXPECT_FLOAT_EQ(gauge->Fill(), 1);
    // Nearby fills share one arc: the cache stays small however it fills.
    const std::size_t cached = renderer.Meshes().Size();
    // A fifth of one step above a half rounds back to the same step, so no new mesh is made.
    // Without the rounding, each distinct fill would add a cache entry.
    gauge->SetFill(0.5f + 0.2f / RingGauge::kFillSteps);
    renderer.Render(*engine);
    EXPECT_EQ(renderer.Meshes().Size(), cached);
}

// Covers the whole cycle: nothing drawn while inactive, sprites soon after activation, none once
// the lifetime has run out, and a restart on the next activation.
TEST_F(RenderComponentsTest, ABurstPlaysEachTimeItsObjectTurnsOnAndEndsAfterItsLifetime) {
    GameObject* fx = Load(R"({ "name": "Fx", "active": false,
        "components": [{ "type": "ParticleBurst", "style": "confetti", "count": 10,
                         "lifetime": 1 }] })");
    auto* burst = fx->GetComponent<ParticleBurst>();
    AddCamera();
    renderer.Render(*engine);
    EXPECT_TRUE(renderer.LastList().sprites.empty());

    fx->SetActive(true);
    StepFrames(15);
    renderer.Render(*engine);
    const auto first = renderer.LastList().sprites;
    EXPECT_FALSE(first.empty());
    StepFrames(120);
    EXPECT_FALSE(burst->Playing());
    renderer.Render(*engine);
    EXPECT_TRUE(renderer.LastList().sprites.empty());

    // Off and on again replays it, from the start.
    fx->SetActive(false);
    // No frame is stepped between switching off and on, so the activation itself has to reset the
    // age to zero.
    fx->SetActive(true);
    EXPECT_TRUE(burst->Playing());
    EXPECT_LT(burst->Age(), 1e-6);
}

// Needs no scene or frames: ParticleAt is asked directly for particle i at time t, and its path is
// sampled every 0.02 up to 1.3 lifetimes, here 2.6.
TEST_F(RenderComponentsTest, ConfettiRisesFirstThenFallsAndEveryParticleEnds) {
    ParticleBurst burst;
    burst.speed = 3;
    burst.lifetime = 2;
    for (int i = 0; i < burst.count; ++i) {
        SCOPED_TRACE(i);
        float peak = -1e9f, last = 0, first = 0;
        bool seen = false;
        for (float t = 0; t < burst.lifetime * 1.3f; t += 0.02f) {
            ParticleBurst::Particle p;
            // A false return means the particle does not show at this time, so first and last hold
            // the heights of its first and last visible samples.
            if (!burst.ParticleAt(i, t, p)) continue;
            if (!seen) first = p.offset.y;
            seen = true;
            peak = std::max(peak, p.offset.y);
            last = p.offset.y;
        }
        ASSERT_TRUE(seen);
        EXPECT_GT(peak, first + 0.2f);
        EXPECT_LT(last, peak - 0.2f);
        // Particles may outlast the nominal lifetime somewhat, so the end is checked at 1.3 times
        // it.
        ParticleBurst::Particle gone;
        EXPECT_FALSE(burst.ParticleAt(i, burst.lifetime * 1.3f, gone));
    }
}

// No camera is added, which shows that overlay items are drawn without a view of the scene.
TEST_F(RenderComponentsTest, OverlayItemsAreDrawnOnceThenCleared) {
    renderer.Overlay().Disc({100, 100}, 50, {1, 1, 1, 0.5f});
    renderer.Overlay().Quad({0, 0, 20, 10}, {0, 0, 0, 1});
    renderer.Render(*engine);
    ASSERT_EQ(renderer.LastList().overlay.size(), 2u);
    EXPECT_EQ(renderer.LastList().overlay[0].shape, SpriteShape::Disc);
    // The quad spans 20 by 10 from the origin, so its centre is (10, 5).
    EXPECT_EQ(renderer.LastList().overlay[1].centre, Vector2(10, 5));
    EXPECT_FALSE(renderer.LastView().hasCamera);
    renderer.Render(*engine);
    EXPECT_TRUE(renderer.LastList().overlay.empty());
}

TEST_F(RenderComponentsTest, DebugLinesShowInTheDevelopmentViewAndExpireEitherWay) {
    AddCamera();
    DebugDraw::Line({0, 0, 0}, {1, 0, 0}, Colors::Red);
    // The last argument keeps this line alive beyond one frame; the red line above leaves it out
    // and lasts for one Render.
    DebugDraw::Line({0, 0, 0}, {0, 1, 0}, Colors::Green, 10);
    renderer.Render(*engine);
    EXPECT_TRUE(renderer.LastList().lines.empty());
    // Rendering ages the lines even while the development view is off, so they do not pile up
    // unseen.
    EXPECT_EQ(DebugDraw::Lines().size(), 1u) << "the one-frame line is over";

    renderer.SetDevelopmentView(true);
    renderer.Render(*engine);
    EXPECT_EQ(renderer.LastList().lines.size(), 1u);
}

TEST_F(RenderComponentsTest, TheFirstEnabledCameraIsTheView) {
    // Created first on purpose, so choosing the first camera without checking that it is enabled
    // would pick this one.
    GameObject* off = Create("Off");
    off->AddComponent<Camera>()->SetEnabled(false);
    GameObject* on = Create("On");
    on->AddComponent<Camera>();
    // Left unturned, the camera faces +Z, so the point at z = 4 used below is one unit behind it.
    on->transform().SetPosition({3, 4, 5});
    EXPECT_EQ(Renderer::ActiveCamera(*engine), on->GetComponent<Camera>());
    renderer.Render(*engine);
    EXPECT_EQ(renderer.LastView().cameraPosition, Vector3(3, 4, 5));
    // The camera's own position projects to no pixel: it is behind itself.
    EXPECT_FALSE(renderer.Project({3, 4, 4}).has_value());
}

}  // namespace
}  // namespace RenderTests
