// The level camera on screens of every shape a player brings: a phone held
// upright, a tall phone, landscape and ultra-wide windows. Every shipped
// level is played headless and its camera's projection checked against
// what a player must see: the yard whole, and the player and each pursuer
// clear of the screen's edges and of the countdown at its top.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/ServiceLocator.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/Enemy.hpp"
#include "game/views/Player2.hpp"
#include "game/views/ShippedLevelFixture.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/render/Screen.hpp"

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
    {"upright 9:16", 720, 1280},      {"tall phone 9:19.5", 1080, 2340},
    {"landscape 16:9", 1280, 720},    {"4:3", 1024, 768},
    {"ultra-wide 21:9", 2560, 1080},
};

constexpr float kFigureHeight = 1.8f;

CameraController& Rig() {
    auto* rig = Vantoril::GameCore::ServiceLocator::TryGet<CameraController>();
    if (!rig) throw std::runtime_error("the level has no camera rig");
    return *rig;
}

// Pixels from the bottom-left corner, as a screen shows them; none behind
// the camera.
std::optional<Vector2> ScreenPoint(const Platform::Camera& cam, const Vector3& world) {
    const Platform::Vector4 clip =
        cam.ProjectionMatrix() * cam.WorldToCameraMatrix() * Platform::Vector4(world, 1);
    if (clip.w <= 0) return std::nullopt;
    return Vector2((clip.x / clip.w + 1) / 2 * static_cast<float>(Platform::Screen::Width()),
                   (clip.y / clip.w + 1) / 2 * static_cast<float>(Platform::Screen::Height()));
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
    // after each of `moments` (level seconds), then on every frame when
    // `moments` is empty.
    void Watch(const std::string& level, const std::string& events, std::vector<double> moments,
               double seconds, const std::function<void(Platform::Engine&, double)>& check) {
        auto options = Options(level, events);
        options.assetRoot = LURKWOOD_ASSET_DIR;
        options.maxSeconds = seconds;
        double t = 0;
        const bool everyFrame = moments.empty();
        options.onFrame = [&](const Lurkwood::Session::FrameTiming&) {
            t += Platform::HeadlessDriver::kDefaultFrameTime;
            if (everyFrame) {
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
                std::printf("%s %s t=%.1f d=%.2f\n", level.c_str(), shape.name, t,
                            Rig().ViewDistance());
                for (const std::string& what : HiddenFromView(engine))
                    ADD_FAILURE() << what << " is out of view";
            }
        });
    }
}

}  // namespace
}  // namespace GameViewsTests
