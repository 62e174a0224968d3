/*
 * Works out both ends of a link in world space anew on each call, so moving an end object or the
 * link itself shows in the next result.
 */
#include "platform/navigation/OffMeshLink.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

Vector3 OffMeshLink::WorldStart() const {
    // An end object wins; the local point is then ignored.
    return startObject ? startObject->transform().Position()
                       : transform().TransformPoint(startPoint);
}

Vector3 OffMeshLink::WorldEnd() const {
    return endObject ? endObject->transform().Position() : transform().TransformPoint(endPoint);
}

void OffMeshLink::Read(FieldReader& fields) {
    fields.Reference("start", startObject);
    fields.Reference("end", endObject);
    fields.Field("startPoint", startPoint);
    fields.Field("endPoint", endPoint);
    fields.Field("bidirectional", bidirectional);
    fields.Field("radius", radius);
    fields.Field("area", area);
}

}  // namespace Platform
