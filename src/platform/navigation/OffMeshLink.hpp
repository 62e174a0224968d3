#pragma once
// A connection between two points of a navigation surface that the mesh
// itself does not join: a jump, a drop, a ladder. Surfaces whose layer mask
// includes the object's layer collect it at their next build while the object
// is active and the component enabled; switching it on or off changes nothing
// until then.
//
// Each end is an object's position when one is set (usually a child), else a
// point local to this object. An end joins the mesh within `radius`
// horizontally and the agent's climb vertically. Detour joins links only
// between neighbouring tiles, so the end must lie in the start's tile or one
// next to it (one tile is tileSize x cellSize wide).
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {

class FieldReader;
class GameObject;

class OffMeshLink final : public Component {
public:
    GameObject* startObject = nullptr;
    GameObject* endObject = nullptr;
    Vector3 startPoint{0, 0, 0};  // local, used without startObject
    Vector3 endPoint{0, 0, 1};    // local, used without endObject
    bool bidirectional = true;
    float radius = 0.5f;
    int area = 0;  // see NavMeshSurface::areaCosts; the cost is per metre of link

    Vector3 WorldStart() const;
    Vector3 WorldEnd() const;

    void Read(FieldReader& fields);
};

}  // namespace Platform
