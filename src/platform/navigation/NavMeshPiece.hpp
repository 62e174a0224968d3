#pragma once
// Walkable geometry that exists only for navigation: a platform, a bridge or
// a way up a wall that no collider describes. While the piece's object is
// active and the component enabled, every surface whose layer mask includes
// the object's layer collects it at its next build.
//
// The shape is a local box (center, size) under the object's transform. Its
// walkable face is the local top (+Y); for a ramp that face slopes up from
// the bottom of the local -Z end to the top of the local +Z end. The walkable
// face counts as walkable whatever its slope, because a piece is walkable by
// intent; the agent's climb limit between neighbouring cells still applies,
// so a way steeper than that needs an OffMeshLink. The other faces are solid.
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {

class FieldReader;

enum class NavMeshPieceShape { Box, Ramp };

class NavMeshPiece final : public Component {
public:
    NavMeshPieceShape shape = NavMeshPieceShape::Box;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
    int area = 0;  // area of the walkable face (see NavMeshSurface::areaCosts)

    void Read(FieldReader& fields);
};

}  // namespace Platform
