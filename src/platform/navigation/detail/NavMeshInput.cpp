#include "platform/navigation/detail/NavMeshInput.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <typeinfo>

#include "platform/navigation/NavMeshPiece.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/OffMeshLink.hpp"
#include "platform/navigation/detail/Hash.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/Engine.hpp"

namespace Platform::NavigationDetail {

namespace {

constexpr unsigned char kSolid = 0;

// Which faces of a shape may be walked on.
enum class Walkable {
    BySlope,  // colliders: faces no steeper than the agent's slope
    LocalTop  // pieces: the authored top face, whatever its slope
};

struct Face {
    std::array<int, 4> corners;  // indices into the shape's local points; -1 ends a triangle
    Vector3 outward;             // local
    bool top;
};

// Appends one convex solid given by local points and faces, oriented so that
// every triangle faces out of the solid (Recast reads slope from the winding).
class ShapeWriter {
public:
    ShapeWriter(NavMeshInput& out, const Matrix4& localToWorld, Walkable rule, float slopeCos,
                unsigned char topArea)
        : out(out), m(localToWorld), rule(rule), slopeCos(slopeCos), topArea(topArea) {}

    void Write(const Vector3* points, int pointCount, const Face* faces, int faceCount) {
        InputSource source;
        source.firstTriangle = static_cast<int>(out.areas.size());
        const int base = static_cast<int>(out.vertices.size() / 3);
        source.min = Vector3(INFINITY);
        source.max = Vector3(-INFINITY);
        std::array<Vector3, 8> world{};
        for (int i = 0; i < pointCount; ++i) {
            world[static_cast<std::size_t>(i)] = Vector3(m * Vector4(points[i], 1));
            const Vector3& w = world[static_cast<std::size_t>(i)];
            out.vertices.insert(out.vertices.end(), {w.x, w.y, w.z});
            source.min = glm::min(source.min, w);
            source.max = glm::max(source.max, w);
        }
        const glm::mat3 m3(m);
        for (int f = 0; f < faceCount; ++f) {
            const Face& face = faces[f];
            const int n = face.corners[3] < 0 ? 3 : 4;
            const Vector3 outward = m3 * face.outward;
            for (int t = 0; t + 2 < n; ++t) {
                int a = face.corners[0], b = face.corners[static_cast<std::size_t>(t + 1)],
                    c = face.corners[static_cast<std::size_t>(t + 2)];
                const Vector3& pa = world[static_cast<std::size_t>(a)];
                Vector3 normal = glm::cross(world[static_cast<std::size_t>(b)] - pa,
                                            world[static_cast<std::size_t>(c)] - pa);
                if (glm::dot(normal, outward) < 0) {
                    std::swap(b, c);
                    normal = -normal;
                }
                out.triangles.insert(out.triangles.end(), {base + a, base + b, base + c});
                out.areas.push_back(AreaOf(face, normal));
            }
        }
        source.triangleCount = static_cast<int>(out.areas.size()) - source.firstTriangle;

        Hash hash;
        hash.Bytes(out.vertices.data() + static_cast<std::ptrdiff_t>(base) * 3,
                   static_cast<std::size_t>(pointCount) * 3 * sizeof(float));
        for (int i = 0; i < source.triangleCount; ++i) {
            const std::size_t tri = static_cast<std::size_t>(source.firstTriangle + i);
            for (int k = 0; k < 3; ++k) hash.Add(out.triangles[tri * 3 + k] - base);
            hash.Add(out.areas[tri]);
        }
        source.hash = hash.Value();
        out.sources.push_back(source);
    }

private:
    unsigned char AreaOf(const Face& face, const Vector3& normal) const {
        if (rule == Walkable::LocalTop) return face.top ? topArea : kSolid;
        const float length = glm::length(normal);
        return length > 0 && normal.y / length > slopeCos ? topArea : kSolid;
    }

    NavMeshInput& out;
    Matrix4 m;
    Walkable rule;
    float slopeCos;
    unsigned char topArea;
};

void WriteBox(ShapeWriter& writer, const Vector3& center, const Vector3& half) {
    Vector3 points[8];
    for (int i = 0; i < 8; ++i)
        points[i] = center + Vector3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                     i & 4 ? half.z : -half.z);
    static constexpr Face kFaces[6] = {
        {{0, 2, 6, 4}, {-1, 0, 0}, false}, {{1, 3, 7, 5}, {1, 0, 0}, false},
        {{0, 1, 5, 4}, {0, -1, 0}, false}, {{2, 3, 7, 6}, {0, 1, 0}, true},
        {{0, 1, 3, 2}, {0, 0, -1}, false}, {{4, 5, 7, 6}, {0, 0, 1}, false},
    };
    writer.Write(points, 8, kFaces, 6);
}

// Rises along local +Z: the bottom edge at -Z, the top edge at +Z.
void WriteRamp(ShapeWriter& writer, const Vector3& center, const Vector3& half) {
    const Vector3 lo = center - half, hi = center + half;
    const Vector3 points[6] = {
        {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, hi.z},
        {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z},
    };
    const Vector3 slopeNormal = Normalized(Vector3(0, 2 * half.z, -2 * half.y));
    const Face faces[5] = {
        {{0, 1, 5, 4}, slopeNormal, true}, {{0, 1, 3, 2}, {0, -1, 0}, false},
        {{2, 3, 5, 4}, {0, 0, 1}, false},  {{0, 2, 4, -1}, {-1, 0, 0}, false},
        {{1, 3, 5, -1}, {1, 0, 0}, false},
    };
    writer.Write(points, 6, faces, 5);
}

bool OnLayers(const GameObject& object, std::uint32_t mask) {
    const int layer = object.Layer();
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// A box's local half extents with its footprint moved in by `inset` world
// units: each local axis by as much as it lies in the horizontal plane, so
// that tops and bottoms stay where they are. A box never shrinks below a
// sheet: a wall thinner than two insets still marks the cells it stands in.
Vector3 InsetFootprint(const Matrix4& localToWorld, Vector3 half, float inset) {
    if (inset == 0) return half;
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 world(localToWorld[axis]);
        const float scale = glm::length(world);
        if (scale <= 0) continue;
        const float vertical = world.y / scale;
        const float horizontal = std::sqrt(std::max(0.0f, 1 - vertical * vertical));
        half[axis] = std::max(0.0f, half[axis] - inset * horizontal / scale);
    }
    return half;
}

void CollectCollider(const Collider& collider, const CollectSettings& settings, float slopeCos,
                     NavMeshInput& out) {
    const Matrix4 localToWorld = collider.transform().LocalToWorldMatrix();
    ShapeWriter writer(out, localToWorld, Walkable::BySlope, slopeCos, RecastArea(0));
    Vector3 half(0);
    switch (collider.ShapeKind()) {
        case ColliderShapeKind::Box:
            half = static_cast<const BoxCollider&>(collider).size * 0.5f;
            break;
        case ColliderShapeKind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            half = Vector3(capsule.radius);
            const int axis = capsule.direction < 0 || capsule.direction > 2 ? 1 : capsule.direction;
            half[axis] = std::max(capsule.height * 0.5f, capsule.radius);
            break;
        }
        case ColliderShapeKind::Sphere:
            half = Vector3(static_cast<const SphereCollider&>(collider).radius);
            break;
    }
    WriteBox(writer, collider.center, InsetFootprint(localToWorld, half, settings.footprintInset));
}

// The components a build reads, each kind in hierarchy order (depth first,
// an object before its children), as the scene's own searches list them.
struct SceneParts {
    std::vector<const Collider*> colliders;
    std::vector<const NavMeshPiece*> pieces;
    std::vector<OffMeshLink*> links;
    std::vector<NavMeshSurface*>* surfaces = nullptr;
};

// A component of a final class is one of that very type: a type compare is
// much cheaper than a cast through the hierarchy, which the walk would pay
// for every component of every scene, interface included.
template <class T>
T* Exactly(Component& c, const std::type_info& type) {
    static_assert(std::is_final_v<T>);
    return type == typeid(T) ? static_cast<T*>(&c) : nullptr;
}

void Walk(const GameObject& object, SceneParts& parts) {
    if (!object.ActiveInHierarchy()) return;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = *object.ComponentAt(i);
        if (!c.IsAlive()) continue;
        const std::type_info& type = typeid(c);
        // Every collider is one of its final shapes.
        if (Exactly<BoxCollider>(c, type) || Exactly<CapsuleCollider>(c, type) ||
            Exactly<SphereCollider>(c, type))
            parts.colliders.push_back(static_cast<const Collider*>(&c));
        else if (const NavMeshPiece* piece = Exactly<NavMeshPiece>(c, type))
            parts.pieces.push_back(piece);
        else if (OffMeshLink* link = Exactly<OffMeshLink>(c, type))
            parts.links.push_back(link);
        else if (NavMeshSurface* surface = Exactly<NavMeshSurface>(c, type))
            if (parts.surfaces) parts.surfaces->push_back(surface);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Walk(*object.Child(i), parts);
}

}  // namespace

void NavMeshInput::Clear() {
    vertices.clear();
    triangles.clear();
    areas.clear();
    sources.clear();
    links.clear();
}

void CollectNavMeshInput(const CollectSettings& settings, NavMeshInput& out,
                         std::vector<NavMeshSurface*>* surfaces) {
    out.Clear();
    const float slopeCos = std::cos(glm::radians(settings.walkableSlopeDegrees));
    SceneParts parts;
    parts.surfaces = surfaces;
    if (surfaces) surfaces->clear();
    for (const Scene* scene : Engine::Get().OpenScenes())
        for (const GameObject* root : scene->RootObjects()) Walk(*root, parts);

    for (const Collider* collider : parts.colliders) {
        if (!collider->Enabled() || collider->isTrigger) continue;
        if (!OnLayers(collider->gameObject(), settings.layerMask)) continue;
        CollectCollider(*collider, settings, slopeCos, out);
    }

    for (const NavMeshPiece* piece : parts.pieces) {
        if (!piece->Enabled() || !OnLayers(piece->gameObject(), settings.layerMask)) continue;
        ShapeWriter writer(out, piece->transform().LocalToWorldMatrix(), Walkable::LocalTop,
                           slopeCos, RecastArea(piece->area));
        if (piece->shape == NavMeshPieceShape::Ramp)
            WriteRamp(writer, piece->center, piece->size * 0.5f);
        else
            WriteBox(writer, piece->center, piece->size * 0.5f);
    }

    for (OffMeshLink* link : parts.links) {
        if (!link->Enabled() || !OnLayers(link->gameObject(), settings.layerMask)) continue;
        InputLink l;
        l.start = link->WorldStart();
        l.end = link->WorldEnd();
        l.radius = std::max(link->radius, 0.01f);
        l.bidirectional = link->bidirectional;
        l.area = RecastArea(link->area);
        // The instance id names the component across builds, so a cached
        // tile's link still leads to the right component.
        l.userId = static_cast<std::uint32_t>(link->InstanceId());
        Hash hash;
        hash.Add(l.start);
        hash.Add(l.end);
        hash.Add(l.radius);
        hash.Add(l.bidirectional);
        hash.Add(l.area);
        hash.Add(l.userId);
        l.hash = hash.Value();
        l.owner = link;
        out.links.push_back(l);
    }
}

}  // namespace Platform::NavigationDetail
