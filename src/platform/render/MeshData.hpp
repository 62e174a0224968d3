#pragma once
// Triangle meshes the renderer draws, generated from a few parameters. Every
// shape fills the unit box [-0.5, 0.5]^3 around its centre (a plane lies in
// y = 0, a ring and a sprite face +Z), so a renderer's size scales it to the
// object; the parameters say what scaling cannot (how many rungs, how round).
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Math.hpp"

namespace Platform {

enum class MeshShape : std::uint8_t {
    Box,
    RoundedBox,  // parameter: edge radius as a share of the box (0..0.5)
    Capsule,     // along Y; parameter: cylinder length as a share of the height
    Sphere,
    Cylinder,  // along Y
    Plane,     // in y = 0, facing up
    Ladder,    // along Z, rails at the sides; parameter: rungs
    Arrow,     // flat chevrons in y = 0 pointing +Z; parameter: chevrons
    Ring,      // flat in z = 0; parameters: inner radius share, filled sweep (0..1)
};

struct MeshKey {
    MeshShape shape = MeshShape::Box;
    float a = 0;
    float b = 0;
    friend bool operator==(const MeshKey&, const MeshKey&) = default;
};

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise from outside
    Vector3 boundsMin{-0.5f, -0.5f, -0.5f};
    Vector3 boundsMax{0.5f, 0.5f, 0.5f};
};

// The shape's authored name ("box", "roundedBox", ...); false for none.
bool ParseMeshShape(std::string_view name, MeshShape& out);

// How finely curved shapes are cut. Coarse keeps every silhouette and bound
// with about a third of the triangles, for renderers that transform
// vertices on the CPU.
enum class MeshDetail : std::uint8_t { Fine, Coarse };

MeshData GenerateMesh(const MeshKey& key, MeshDetail detail = MeshDetail::Fine);

// A tube of `radius` through `points` (a rope), for meshes that change every
// frame.
MeshData GenerateTube(const std::vector<Vector3>& points, float radius, int sides = 8);

}  // namespace Platform
