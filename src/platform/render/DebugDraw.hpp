#pragma once
// Debug lines for development views. Lines live in one process-wide list; the
// renderer draws them every frame and expiry drops the old ones. A line of
// duration 0 lasts one frame. Gizmo lines are the same kind of line kept for
// the developer overlay, drawn in the current gizmo colour.
#include <cstdint>
#include <vector>

#include "platform/math/Math.hpp"

namespace Platform {

enum class DebugLineKind : std::uint8_t { Debug, Gizmo };

struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
    float duration = 0;
    double addedAt = 0;  // real time
    DebugLineKind kind = DebugLineKind::Debug;
};

class DebugDraw {
public:
    static void Line(const Vector3& from, const Vector3& to, const Color& color = Colors::White,
                     float duration = 0);
    static void GizmoLine(const Vector3& from, const Vector3& to);
    static void SetGizmoColor(const Color& color);
    static Color GizmoColor();

    static std::vector<DebugLine> Lines();
    // Drops lines whose time is over (after the frame that drew them).
    static void Expire(double realTimeNow);
    static void Clear();
};

}  // namespace Platform
