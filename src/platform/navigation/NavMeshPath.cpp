/*
 * Resets and measures a path and looks up its links, reading the public lists afresh on each call.
 */
#include "platform/navigation/NavMeshPath.hpp"

namespace Platform {

void NavMeshPath::Clear() {
    status = NavMeshPathStatus::PathInvalid;
    corners.clear();
    offMeshLinks.clear();
}

float NavMeshPath::Length() const {
    float length = 0;
    // Starting at 1 makes the length of an empty or one-corner path 0.
    for (std::size_t i = 1; i < corners.size(); ++i) length += Distance(corners[i - 1], corners[i]);
    return length;
}

const NavMeshPathLink* NavMeshPath::LinkStartingAt(std::size_t corner) const {
    for (const NavMeshPathLink& l : offMeshLinks)
        if (l.startCorner == corner) return &l;
    return nullptr;
}

}  // namespace Platform
