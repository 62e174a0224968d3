// The level camera on screens of every shape a player brings: a phone held
// upright, a tall phone, landscape, 4:3 and ultra-wide windows. The shipped
// levels are played headless and the camera's projection checked against
// what a player must see: the yard whole, and the player and each pursuer
// clear of the screen's edges and of the countdown's band at its top.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/ServiceLocator.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/Enemy.hpp"
#include "game/views/Player2.hpp"
#include "game/views/ScreenPoint.hpp"
#include "game/views/ShippedLevelFixture.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Engine.hpp"

namespace GameViewsTests {
namespace {

using Lurkwood::Views::CameraController;
using Platform::Vector2;
using Platform::Vector3;

struct Shape {
    const char* name;
    int width, height;
};

const Shape kShapes[] = {
    {"upright 9:16", 720, 1280}, {"tall phone 9:19.5", 1080, 2340}, {"landscape 16:9", 1280, 720},
    {"4:3", 1024, 768},          {"ultra-wide 21:9", 2560, 1080},
};

constexpr float kFigureHeight = 1.8f;

CameraController& Rig() {
    auto* rig = Vantoril::GameCore::ServiceLocator::TryGet<CameraController>();
    if (!rig) throw std::runtime_error("the level has no camera rig");
    return *rig;
}

std::string Describe(const Vector3& p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

// What a player cannot see on the current screen: the yard's corners off
// it, a figure off it or under the countdown's band.
std::vector<std::string> HiddenFromView(Platform::Engine& engine) {
    const CameraController& rig = Rig();
    const Platform::Camera* cam = rig.Cam();
    if (!cam) return {"no main camera"};
    const float width = static_cast<float>(Platform::Screen::Width());
    const float height = static_cast<float>(Platform::Screen::Height());
    const float band = rig.Margins().top * std::min(width, height);
    std::vector<std::string> hidden;
    if (rig.Frame().empty()) hidden.push_back("no play area to frame");
    for (const Vector3& corner : rig.Frame()) {
        const auto p = ScreenPoint(*cam, corner);
        if (!p || p->x < -0.5f || p->x > width + 0.5f || p->y < -0.5f || p->y > height + 0.5f)
            hidden.push_back("the yard's corner " + Describe(corner));
    }
    std::vector<const Platform::Component*> figures;
    for (auto* player : engine.FindObjectsOfType<Lurkwood::Views::Player2>())
        figures.push_back(player);
    for (auto* pursuer : engine.FindObjectsOfType<Lurkwood::Views::Enemy>())
        figures.push_back(pursuer);
    for (const Platform::Component* figure : figures) {
        const Vector3 feet = figure->transform().Position();
        for (const Vector3& part : {feet, feet + Vector3(0, kFigureHeight, 0)}) {
            const auto p = ScreenPoint(*cam, part);
            if (!p || p->x < 0 || p->x > width || p->y < 0 || p->y > height - band)
                hidden.push_back(figure->gameObject().Name() + " at " + Describe(part));
        }
    }
    return hidden;
}

class LevelFramingTest : public ShippedLevelTest {
protected:
    void TearDown() override {
        ShippedLevelTest::TearDown();
        Platform::Screen::Reset();
    }
    // Plays `level` by `events` and calls `check` on the first frame at or
    // after each of `moments` (level seconds), or on every frame of the
    // player's and the pursuers' phases when `moments` is empty.
    void Watch(const std::string& level, const std::string& events, std::vector<double> moments,
               double seconds, const std::function<void(Platform::Engine&, double)>& check) {
        auto options = Options(level, events);
        options.assetRoot = LURKWOOD_ASSET_DIR;
        options.maxSeconds = seconds;
        double t = 0;
        const bool everyFrame = moments.empty();
        options.onFrame = [&](const Lurkwood::Session::FrameTiming& frame) {
            t += Platform::HeadlessDriver::kDefaultFrameTime;
            if (everyFrame) {
                using Lurkwood::Views::GameState;
                if (frame.after == GameState::PlayerPhase || frame.after == GameState::EnemyPhase)
                    check(Platform::Engine::Get(), t);
                return;
            }
            while (!moments.empty() && moments.front() <= t + 1e-9) {
                check(Platform::Engine::Get(), t);
                moments.erase(moments.begin());
            }
        };
        Lurkwood::Session::RunLevel(options);
    }
};

// At the opening, before the camera sets off, and once it has settled on
// the player: on every shape, every shipped level shows its whole yard and
// every figure in it.
TEST_F(LevelFramingTest, EveryLevelShowsItsYardAndEveryFigureOnEveryScreenShape) {
    for (const std::string& level : Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR)) {
        SCOPED_TRACE(level);
        Watch(level, "[]", {0.2, 3.0}, 3.1, [&](Platform::Engine& engine, double t) {
            for (const Shape& shape : kShapes) {
                SCOPED_TRACE(shape.name);
                SCOPED_TRACE("at " + std::to_string(t) + " s");
                Platform::Screen::SetSize(shape.width, shape.height);
                for (const std::string& what : HiddenFromView(engine))
                    ADD_FAILURE() << what << " is out of view";
            }
        });
    }
}

// Each level played by its solution on phones held upright: through the
// player's moves and every pursuer's turn, while the rig follows one figure
// after another, nothing leaves the screen, and the camera never moves more
// in a frame than the rig it hangs from.
TEST_F(LevelFramingTest, ASolvedPlayKeepsEveryFigureInViewOnPhonesHeldUpright) {
    for (const Shape& shape : {kShapes[0], kShapes[1]}) {
        SCOPED_TRACE(shape.name);
        for (const std::string& level : Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR)) {
            const auto solution =
                std::filesystem::path(LURKWOOD_ASSET_DIR) / "solutions" / (level + ".json");
            if (!std::filesystem::exists(solution)) continue;
            SCOPED_TRACE(level);
            Platform::Screen::SetSize(shape.width, shape.height);
            int frames = 0, faults = 0;
            // The first few faults of a play say enough.
            const auto fault = [&faults](const std::string& what, double t) {
                if (++faults <= 5) ADD_FAILURE() << what << " at " << t << " s";
            };
            std::optional<Vector3> lastCamera, lastRig;
            Watch(level, StoredScript(level), {}, 60, [&](Platform::Engine& engine, double t) {
                ++frames;
                const CameraController& rig = Rig();
                const Vector3 camera = rig.Cam()->transform().Position();
                const Vector3 spot = rig.transform().Position();
                if (lastCamera && Platform::Distance(camera, *lastCamera) >
                                      Platform::Distance(spot, *lastRig) + 1e-3f)
                    fault("the camera jumps", t);
                lastCamera = camera;
                lastRig = spot;
                for (const std::string& what : HiddenFromView(engine))
                    fault(what + " is out of view", t);
            });
            EXPECT_GT(frames, 30) << "the play was watched";
        }
    }
}

}  // namespace
}  // namespace GameViewsTests
