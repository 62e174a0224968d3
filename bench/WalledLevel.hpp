#pragma once
// The navigation benchmarks' level: 30 x 30 m, walled, with inner walls and
// doorways, 30 crates and three ladder-sized ramps (switched off), and a
// surface over all of it in cells of `cellSize`.
#include <cmath>
#include <cstdint>

#include "platform/log/Log.hpp"
#include "platform/navigation/NavMeshPiece.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/Layers.hpp"

namespace Bench {

using namespace Platform;

constexpr int kCanClimbLayer = 8;

class WalledLevel {
public:
    explicit WalledLevel(float cellSize) {
        Log::SetConsoleEnabled(false);
        if (Layers::NameToLayer("CanClimb") < 0) Layers::Define("CanClimb", kCanClimbLayer);
        const int climb = Layers::NameToLayer("CanClimb");

        Box({15, -0.5f, 15}, {30, 1, 30}, 0);
        // The outer walls, then long inner walls with doorways; two of them
        // can be climbed with a ladder.
        Box({15, 1.5f, 0.2f}, {30, 3, 0.4f}, 0);
        Box({15, 1.5f, 29.8f}, {30, 3, 0.4f}, 0);
        Box({0.2f, 1.5f, 15}, {0.4f, 3, 30}, 0);
        Box({29.8f, 1.5f, 15}, {0.4f, 3, 30}, 0);
        Box({6, 1.5f, 11.5f}, {12, 3, 0.4f}, climb);
        Box({22.5f, 1.5f, 11.5f}, {15, 3, 0.4f}, 0);
        Box({9, 1.5f, 20}, {18, 3, 0.4f}, climb);
        Box({25.5f, 1.5f, 20}, {9, 3, 0.4f}, 0);
        Box({15, 1.5f, 26.5f}, {0.4f, 3, 7}, 0);

        // Crates on a fixed pseudo-random scatter, clear of the inner walls.
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int placed = 0; placed < 30;) {
            const float x = 2 + next() * 26, z = 2 + next() * 26;
            if (std::abs(z - 11.5f) < 1.5f || std::abs(z - 20) < 1.5f) continue;
            if (std::abs(x - 15) < 1.5f && z > 22) continue;
            Box({x, 0.5f, z}, {1, 1, 1}, 0);
            ++placed;
        }

        // Set-up ladders' ways up the climbable walls, switched off. Tiles are
        // 6.4 m in 0.2 m cells; there the first ramp lies inside one tile, the
        // second across a tile edge, the third at a tile corner.
        ladders[0] = Ladder({9.6f, 1.5f, 9.8f});
        ladders[1] = Ladder({6.4f, 1.5f, 9.8f});
        ladders[2] = Ladder({12.8f, 1.5f, 18.3f});

        surface = engine.CreateGameObject("NavMesh")->AddComponent<NavMeshSurface>();
        surface->cellSize = cellSize;
        engine.Step(1.0f / 60);
    }

    Engine engine;
    NavMeshSurface* surface = nullptr;
    GameObject* ladders[3] = {};

    // A closed pen of walls round (26, 0, 5), 3 x 3 m inside: a path into it
    // is partial, after a search of everything outside. Added before the
    // first build.
    static constexpr Vector3 kInsidePen{26, 0, 5};
    void AddPen() {
        Box({26, 1.5f, 3.3f}, {3.8f, 3, 0.4f});
        Box({26, 1.5f, 6.7f}, {3.8f, 3, 0.4f});
        Box({24.3f, 1.5f, 5}, {0.4f, 3, 3.8f});
        Box({27.7f, 1.5f, 5}, {0.4f, 3, 3.8f});
    }
    static constexpr Vector3 kStart{2, 0, 2};
    static constexpr Vector3 kFarCorner{28, 0, 28};

    // A box collider on `layer` whose object sits at `center`.
    GameObject* Box(const Vector3& center, const Vector3& size, int layer = 0) {
        GameObject* o = engine.CreateGameObject("Box");
        o->SetLayer(layer);
        o->transform().SetPosition(center);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }

private:
    // A ramp of 0.8 x 3 m rising 3 m toward +Z, centred at `center`.
    GameObject* Ladder(const Vector3& center) {
        GameObject* o = engine.CreateGameObject("LadderWay");
        o->transform().SetPosition(center);
        auto* piece = o->AddComponent<NavMeshPiece>();
        piece->shape = NavMeshPieceShape::Ramp;
        piece->size = {0.8f, 3, 3};
        o->SetActive(false);
        return o;
    }
};

}  // namespace Bench
