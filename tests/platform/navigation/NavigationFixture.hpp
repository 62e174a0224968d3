#pragma once
// Small levels built in code for the navigation tests: box colliders for the
// floor and walls, a surface with the default settings, path helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshPath.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/physics/Collider.hpp"
#include "support/EngineFixture.hpp"

// Readable vectors in failure messages.
namespace glm {
inline void PrintTo(const Platform::Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace NavigationTests {

using namespace Platform;

class NavigationTest : public Testing::EngineTest {
public:  // level builders, also for tables of cases
    using Testing::EngineTest::Create;

    // A box collider whose object sits at `center`.
    GameObject* Box(const std::string& name, const Vector3& center, const Vector3& size,
                    int layer = 0) {
        GameObject* o = engine->CreateGameObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition(center);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    // A floor of `width` x `depth` metres whose top is at y = 0.
    GameObject* Floor(float width = 20, float depth = 20, const Vector3& center = {0, 0, 0}) {
        return Box("Floor", center + Vector3(0, -0.5f, 0), {width, 1, depth});
    }
    // A 2 m high wall standing on the floor, `length` along x, centred at x.
    GameObject* WallAcross(float z, float length = 20, float x = 0, float thickness = 0.4f) {
        return Box("Wall", {x, 1, z}, {length, 2, thickness});
    }

protected:
    NavMeshSurface* Surface(const std::string& name = "NavMesh") {
        return engine->CreateGameObject(name)->AddComponent<NavMeshSurface>();
    }
    static NavMeshPath PathOn(const NavMeshSurface& surface, const Vector3& from,
                              const Vector3& to) {
        NavMeshPath path;
        surface.CalculatePath(from, to, path);
        return path;
    }
    // Rebuilds the current engine, for cases that need a level of their own.
    void FreshEngine() {
        engine.reset();
        engine = std::make_unique<Engine>();
    }
};

inline float Horizontal(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

// True when some stretch of the path passes within `margin` of the box
// (centre, size) on the ground plane.
inline bool PathEntersBox(const NavMeshPath& path, const Vector3& center, const Vector3& size,
                          float margin) {
    const Vector2 lo = Vector2(center.x, center.z) - Vector2(size.x, size.z) * 0.5f - margin;
    const Vector2 hi = Vector2(center.x, center.z) + Vector2(size.x, size.z) * 0.5f + margin;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        const int steps = 1 + static_cast<int>(Distance(a, b) / 0.02f);
        for (int s = 0; s <= steps; ++s) {
            const Vector3 p = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
            if (p.x > lo.x && p.x < hi.x && p.z > lo.y && p.z < hi.y) return true;
        }
    }
    return false;
}

// The least distance on the ground plane between the path and the box
// (centre, size).
inline float ClearanceFromBox(const NavMeshPath& path, const Vector3& center, const Vector3& size) {
    const Vector2 half = Vector2(size.x, size.z) * 0.5f;
    float least = INFINITY;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        const int steps = 1 + static_cast<int>(Distance(a, b) / 0.01f);
        for (int s = 0; s <= steps; ++s) {
            const Vector3 p = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
            const Vector2 outside =
                glm::max(glm::abs(Vector2(p.x - center.x, p.z - center.z)) - half, Vector2(0));
            least = std::min(least, glm::length(outside));
        }
    }
    return least;
}

inline std::string Describe(const NavMeshPath& path) {
    std::string text = path.status == NavMeshPathStatus::PathComplete  ? "complete:"
                       : path.status == NavMeshPathStatus::PathPartial ? "partial:"
                                                                       : "invalid:";
    for (const Vector3& c : path.corners)
        text += " (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " +
                std::to_string(c.z) + ")";
    return text;
}

}  // namespace NavigationTests
