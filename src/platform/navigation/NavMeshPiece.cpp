/*
 * Fills a navigation piece from its template fields, with the shape given by name as "Box" or
 * "Ramp".
 */
#include "platform/navigation/NavMeshPiece.hpp"

#include "platform/templates/FieldReader.hpp"

namespace Platform {

void NavMeshPiece::Read(FieldReader& fields) {
    fields.Enum("shape", shape,
                {{"Box", NavMeshPieceShape::Box}, {"Ramp", NavMeshPieceShape::Ramp}});
    fields.Field("center", center);
    fields.Field("size", size);
    fields.Field("area", area);
}

}  // namespace Platform
