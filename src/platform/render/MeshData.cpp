/*
 * Builds the vertices and indices of each mesh shape from a few numbers. GenerateMesh picks the
 * shape by its key and puts a default in place of some parameters that are zero or below; the code
 * for that shape fills a fresh Builder, whose helpers append to one mesh, and moves the mesh out.
 * Because the helpers only append, indices handed out earlier stay valid. GenerateTube uses the
 * same Builder on a list of points and sets its bounds from them, where the other shapes start
 * from the unit box.
 */
#include "platform/render/MeshData.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
    MeshData mesh;

    std::uint32_t Vertex(const Vector3& p, const Vector3& n) {
        mesh.vertices.push_back({p, n});
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // Expects the corners in order round the outline. The split runs from a to c, so a convex
    // outline gives two triangles wound alike.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // An axis-aligned box from `lo` to `hi`, flat-shaded.
    void Box(const Vector3& lo, const Vector3& hi) {
        const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int axis = 0; axis < 3; ++axis)
            for (int sign = -1; sign <= 1; sign += 2) {
                // Each face adds four vertices of its own, 24 for the box, because a corner shared
                // between faces could carry only one normal.
                const Vector3 n = axes[axis] * static_cast<float>(sign);
                const Vector3 u = axes[(axis + 1) % 3];
                const Vector3 v = axes[(axis + 2) % 3];
                const Vector3 centre = (lo + hi) * 0.5f;
                const Vector3 half = (hi - lo) * 0.5f;
                const Vector3 c = centre + n * half[axis];
                const Vector3 du = u * half[(axis + 1) % 3];
                const Vector3 dv = v * half[(axis + 2) % 3];
                const auto i0 = Vertex(c - du - dv, n), i1 = Vertex(c + du - dv, n);
                const auto i2 = Vertex(c + du + dv, n), i3 = Vertex(c - du + dv, n);
                // u x v points along the positive axis, so i0 to i3 run counter-clockwise seen
                // from that side. The opposite face needs the reverse order to face outwards.
                if (sign > 0)
                    Quad(i0, i1, i2, i3);
                else
                    Quad(i0, i3, i2, i1);
            }
    }
    // A grid of (columns + 1) x (rows + 1) vertices from `place`, which
    // returns a position and normal for (u, v) in [0, 1]^2.
    template <class F>
    void Grid(int columns, int rows, F&& place) {
        // The mesh may already hold vertices, as when RoundedBox adds six grids, so this grid's
        // indices count from here.
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) {
                const auto [p, n] = place(static_cast<float>(i) / static_cast<float>(columns),
                                          static_cast<float>(j) / static_cast<float>(rows));
                Vertex(p, n);
            }
        const auto stride = static_cast<std::uint32_t>(columns + 1);
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                const std::uint32_t a =
                    first + static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
                // With 2 columns the stride is 3, and the first cell is 0, 1, 4, 3. That winds
                // counter-clockwise about (direction of u) x (direction of v), so `place` must
                // choose directions whose cross product points outwards.
                Quad(a, a + 1, a + 1 + stride, a + stride);
            }
    }
};

struct Placed {
    Vector3 position;
    Vector3 normal;
};

MeshData RoundedBox(float radius, MeshDetail detail) {
    // The lower limit keeps every surface point apart from the inner box below, so there is a
    // direction to normalise. At 0.5 the inner box shrinks to the centre and the result is a
    // sphere.
    const float r = std::clamp(radius, 0.001f, 0.5f);
    Builder b;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // A multiple of 5, so that grid lines fall where the flat middle ends.
    const int steps = detail == MeshDetail::Fine ? 10 : 5;
    // Grid points crowd towards the edges, where the rounding bends.
    const auto spread = [r](float t) {
        // With r = 0.1 and 5 steps the grid lines land at -0.5, -0.45, -0.4, 0.4, 0.45 and 0.5:
        // one wide cell for the flat middle and two narrow ones for each rounded edge.
        const float edge = 0.5f - r;
        const float s = t * 2 - 1;  // -1..1
        const float k = std::abs(s) < 0.2f
                            ? s / 0.2f * edge
                            : std::copysign(edge + (std::abs(s) - 0.2f) / 0.8f * r, s);
        return k;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            const Vector3 n = axes[axis] * static_cast<float>(sign);
            Vector3 u = axes[(axis + 1) % 3];
            const Vector3 v = axes[(axis + 2) % 3];
            // Turning u round makes u x v follow n on the negative faces too, which keeps Grid's
            // winding outwards.
            if (sign < 0) u = -u;
            b.Grid(steps, steps, [&](float s, float t) {
                const Vector3 onCube = n * 0.5f + u * spread(s) + v * spread(t);
                // The nearest point of a box shrunk by r on all sides. Stepping r from it towards
                // the cube point leaves the middle of a face flat and rounds edges and corners,
                // and the same direction serves as the normal.
                const Vector3 inner = glm::clamp(onCube, Vector3(-0.5f + r), Vector3(0.5f - r));
                Vector3 dir = onCube - inner;
                const float len = glm::length(dir);
                dir = len > 1e-6f ? dir / len : n;
                return Placed{inner + dir * r, dir};
            });
        }
    // The mesh is a member of b, so returning it without the move would copy both vectors.
    return std::move(b.mesh);
}

MeshData Sphere(MeshDetail detail) {
    Builder b;
    const bool fine = detail == MeshDetail::Fine;
    b.Grid(fine ? 24 : 16, fine ? 16 : 10, [](float s, float t) {
        // t = 0 is the bottom pole and t = 1 the top. Theta turns towards -Z, which Grid's winding
        // needs to face outwards. The columns at s = 0 and s = 1 coincide, and each pole row falls
        // on a single point.
        const float theta = s * 2 * kPi, phi = t * kPi;
        const Vector3 n{std::sin(phi) * std::cos(theta), -std::cos(phi),
                        -std::sin(phi) * std::sin(theta)};
        return Placed{n * 0.5f, n};
    });
    return std::move(b.mesh);
}

// A capsule fitting the unit box: hemispheres of radius 0.5 squashed onto a
// cylinder that takes `share` of the height.
MeshData Capsule(float share, MeshDetail detail) {
    const float cyl = std::clamp(share, 0.0f, 0.95f);
    const float capHeight = (1 - cyl) * 0.5f;  // each cap, in unit heights
    Builder b;
    const bool fine = detail == MeshDetail::Fine;
    // Columns in fours, so that a vertex lies at every quarter turn.
    b.Grid(fine ? 20 : 16, fine ? 16 : 10, [&](float s, float t) {
        const float theta = s * 2 * kPi;
        // t: 0 bottom pole, 0.5 equator band, 1 top pole.
        const float phi = t * kPi;
        const float ring = std::sin(phi);
        const float y = -std::cos(phi);
        const Vector3 n{ring * std::cos(theta), y, -ring * std::sin(theta)};
        // No rows are spent on the cylinder. The offset changes sign at the equator, so the one
        // band of quads across it stretches over the straight part. A share of 0.5 gives caps 0.25
        // high centred at -0.25 and 0.25, with the poles at -0.5 and 0.5.
        const float centre = (y >= 0 ? 1.0f : -1.0f) * cyl * 0.5f;
        // A squashed cap needs its normal tilted by the inverse of the squash: a cap 0.25 high
        // doubles n.y before normalising. The floor of 0.05 takes over for shares above 0.9 and
        // limits that factor to 10.
        return Placed{{n.x * 0.5f, centre + y * capHeight, n.z * 0.5f},
                      glm::normalize(Vector3(n.x, n.y * 0.5f / std::max(capHeight, 0.05f), n.z))};
    });
    return std::move(b.mesh);
}

MeshData Cylinder(MeshDetail detail) {
    Builder b;
    const int sides = detail == MeshDetail::Fine ? 24 : 16;
    const auto corners = static_cast<std::uint32_t>(sides);
    b.Grid(sides, 1, [](float s, float t) {
        const float theta = s * 2 * kPi;
        const Vector3 n{std::cos(theta), 0, -std::sin(theta)};
        return Placed{{n.x * 0.5f, t - 0.5f, n.z * 0.5f}, n};
    });
    for (int end = -1; end <= 1; end += 2) {
        const Vector3 n{0, static_cast<float>(end), 0};
        // The caps get their own rim vertices, since those of the wall carry sideways normals and
        // would blur the hard edge.
        const auto centre = b.Vertex(n * 0.5f, n);
        const auto first = static_cast<std::uint32_t>(b.mesh.vertices.size());
        for (int i = 0; i < sides; ++i) {
            const float theta = static_cast<float>(i) / static_cast<float>(sides) * 2 * kPi;
            b.Vertex({std::cos(theta) * 0.5f, end * 0.5f, -std::sin(theta) * 0.5f}, n);
        }
        for (std::uint32_t i = 0; i < corners; ++i) {
            // The wrap joins the last rim vertex to the first, as the rim has no doubled seam
            // vertex.
            const std::uint32_t j = (i + 1) % corners;
            if (end > 0)
                b.Triangle(centre, first + i, first + j);
            else
                b.Triangle(centre, first + j, first + i);
        }
    }
    return std::move(b.mesh);
}

MeshData Plane() {
    Builder b;
    const Vector3 up{0, 1, 0};
    // The Vertex calls may run in any order, but each returns the index of its own corner, so the
    // winding holds whatever the storage order.
    b.Quad(b.Vertex({-0.5f, 0, -0.5f}, up), b.Vertex({-0.5f, 0, 0.5f}, up),
           b.Vertex({0.5f, 0, 0.5f}, up), b.Vertex({0.5f, 0, -0.5f}, up));
    // Only the flat axis is narrowed; X and Z keep the unit bounds.
    b.mesh.boundsMin.y = b.mesh.boundsMax.y = 0;
    return std::move(b.mesh);
}

MeshData Ladder(float rungs) {
    Builder b;
    constexpr float kRail = 0.12f;
    b.Box({-0.5f, -0.5f, -0.5f}, {-0.5f + kRail, 0.5f, 0.5f});
    b.Box({0.5f - kRail, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    // The fraction is dropped, so 2.9 gives two rungs, and there is at least one.
    const int count = std::max(1, static_cast<int>(rungs));
    for (int i = 0; i < count; ++i) {
        // Rungs sit in the middle of equal slots: six of them run from about -0.417 to 0.417,
        // clear of both ends.
        const float z = -0.5f + (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        b.Box({-0.5f + kRail, -0.3f, z - 0.02f}, {0.5f - kRail, 0.3f, z + 0.02f});
    }
    return std::move(b.mesh);
}

MeshData Arrow(float chevrons) {
    Builder b;
    const int count = std::max(1, static_cast<int>(chevrons));
    // Each chevron has a slot of this length along Z and reaches 0.8 of it, which leaves a gap
    // before the next.
    const float step = 1.0f / static_cast<float>(count);
    const Vector3 up{0, 1, 0};
    for (int i = 0; i < count; ++i) {
        const float z0 = -0.5f + step * static_cast<float>(i);
        const float tip = z0 + step * 0.8f, back = z0 + step * 0.45f;
        // Each chevron: two slanted strips meeting at the tip.
        for (int side = -1; side <= 1; side += 2) {
            const float s = static_cast<float>(side);
            const auto a = b.Vertex({0, 0, tip}, up);
            const auto c = b.Vertex({0.45f * s, 0, z0}, up);
            const auto d = b.Vertex({0.45f * s, 0, z0 + step * 0.35f}, up);
            const auto e = b.Vertex({0, 0, back}, up);
            if (side > 0)
                b.Quad(a, e, d, c);
            else
                b.Quad(a, c, d, e);
        }
    }
    b.mesh.boundsMin.y = b.mesh.boundsMax.y = 0;
    return std::move(b.mesh);
}

MeshData Ring(float innerShare, float sweep) {
    Builder b;
    const float inner = std::clamp(innerShare, 0.0f, 0.99f) * 0.5f;
    const float filled = std::clamp(sweep, 0.0f, 1.0f);
    // A full ring has 48 segments and a half one 24. Rounding up keeps at least one segment for a
    // tiny sweep, while a sweep of zero skips the loop and gives no vertices.
    const int segments = std::max(1, static_cast<int>(std::ceil(48 * filled)));
    const Vector3 n{0, 0, 1};
    for (int i = 0; i <= segments && filled > 0; ++i) {
        // Clockwise from twelve o'clock, as a gauge fills.
        const float angle = kPi / 2 - filled * 2 * kPi * static_cast<float>(i) / segments;
        const Vector3 dir{std::cos(angle), std::sin(angle), 0};
        b.Vertex(dir * inner, n);
        b.Vertex(dir * 0.5f, n);
        if (i == 0) continue;
        // Every step adds an inner and an outer vertex, so k - 4 and k - 3 are the previous pair
        // and k - 2 and k - 1 the new one. The first step has no earlier pair to join.
        const auto k = static_cast<std::uint32_t>(b.mesh.vertices.size());
        b.Quad(k - 4, k - 2, k - 1, k - 3);
    }
    b.mesh.boundsMin.z = b.mesh.boundsMax.z = 0;
    return std::move(b.mesh);
}

}  // namespace

bool ParseMeshShape(std::string_view name, MeshShape& out) {
    static constexpr std::pair<std::string_view, MeshShape> kNames[] = {
        {"box", MeshShape::Box},           {"roundedBox", MeshShape::RoundedBox},
        {"capsule", MeshShape::Capsule},   {"sphere", MeshShape::Sphere},
        {"cylinder", MeshShape::Cylinder}, {"plane", MeshShape::Plane},
        {"ladder", MeshShape::Ladder},     {"arrow", MeshShape::Arrow},
        {"ring", MeshShape::Ring},
    };
    // The match is exact, case included, and `out` is left alone when nothing matches.
    for (const auto& [n, shape] : kNames)
        if (n == name) {
            out = shape;
            return true;
        }
    return false;
}

MeshData GenerateMesh(const MeshKey& key, MeshDetail detail) {
    switch (key.shape) {
        case MeshShape::Box: {
            Builder b;
            b.Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
            return std::move(b.mesh);
        }
        case MeshShape::RoundedBox:
            // A key left at zero means the default here, as for rungs, chevrons and the ring's
            // sweep. Capsule and the ring's inner share take zero as it stands: no cylinder, and a
            // filled disc.
            return RoundedBox(key.a > 0 ? key.a : 0.1f, detail);
        case MeshShape::Capsule:
            return Capsule(key.a, detail);
        case MeshShape::Sphere:
            return Sphere(detail);
        case MeshShape::Cylinder:
            return Cylinder(detail);
        case MeshShape::Plane:
            return Plane();
        case MeshShape::Ladder:
            return Ladder(key.a > 0 ? key.a : 6);
        case MeshShape::Arrow:
            return Arrow(key.a > 0 ? key.a : 3);
        case MeshShape::Ring:
            return Ring(key.a, key.b > 0 ? key.b : 1);
    }
    return {};
}

MeshData GenerateTube(const std::vector<Vector3>& points, float radius, int sides) {
    Builder b;
    // Too few points or sides give an empty mesh that still has the unit bounds.
    if (points.size() < 2 || sides < 3) return std::move(b.mesh);
    Vector3 lo = points.front(), hi = points.front();
    Vector3 previousSide{1, 0, 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The direction at a point runs between its two neighbours, which smooths the bends; an
        // end point stands in for its own absent neighbour.
        const Vector3 ahead = points[std::min(i + 1, points.size() - 1)];
        const Vector3 behind = points[i == 0 ? 0 : i - 1];
        Vector3 along = ahead - behind;
        if (glm::length(along) < 1e-6f) along = {0, 0, 1};
        along = glm::normalize(along);
        // Carry the side vector along the curve so the tube does not twist.
        Vector3 side = previousSide - along * glm::dot(previousSide, along);
        // When the curve runs along the previous side vector nothing is left after the projection,
        // so a new perpendicular is taken from Y, or from X where the curve itself runs along Y.
        if (glm::length(side) < 1e-4f) side = glm::cross(along, Vector3(0, 1, 0));
        if (glm::length(side) < 1e-4f) side = glm::cross(along, Vector3(1, 0, 0));
        side = glm::normalize(side);
        previousSide = side;
        const Vector3 up = glm::cross(side, along);
        for (int s = 0; s < sides; ++s) {
            const float angle = static_cast<float>(s) / static_cast<float>(sides) * 2 * kPi;
            const Vector3 n = side * std::cos(angle) + up * std::sin(angle);
            b.Vertex(points[i] + n * radius, n);
        }
        lo = glm::min(lo, points[i]);
        hi = glm::max(hi, points[i]);
    }
    const auto ring = static_cast<std::uint32_t>(sides);
    for (std::uint32_t i = 0; i + 1 < points.size(); ++i)
        for (std::uint32_t s = 0; s < ring; ++s) {
            // The remainder closes each ring onto its first vertex. The two ends of the tube stay
            // open.
            const std::uint32_t a = i * ring + s, c = i * ring + (s + 1) % ring;
            b.Quad(a, c, c + ring, a + ring);
        }
    // Every vertex lies one radius from its point, so growing the points' box by that radius holds
    // them all without a pass over the vertices.
    b.mesh.boundsMin = lo - Vector3(radius);
    b.mesh.boundsMax = hi + Vector3(radius);
    return std::move(b.mesh);
}

}  // namespace Platform
