/*
 * Collects debug and gizmo lines in one static store and hands out copies of the list for drawing.
 * Each line is stamped with the engine's real time, or 0 without an engine, and Expire measures
 * its age from that stamp, so its argument must come from the same clock. One mutex guards both
 * the list and the gizmo colour.
 */
#include "platform/render/DebugDraw.hpp"

#include <algorithm>
#include <mutex>

#include "platform/scene/Engine.hpp"

namespace Platform {

namespace {
struct Store {
    std::mutex mutex;
    std::vector<DebugLine> lines;
    Color gizmoColor = Colors::White;
};
Store& TheStore() {
    static Store store;
    return store;
}
double Now() {
    Engine* e = Engine::Current();
    return e ? e->Clock().realTime : 0.0;
}
}  // namespace

void DebugDraw::Line(const Vector3& from, const Vector3& to, const Color& color, float duration) {
    const double now = Now();
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.lines.push_back({from, to, color, std::max(duration, 0.0f), now, DebugLineKind::Debug});
}

void DebugDraw::GizmoLine(const Vector3& from, const Vector3& to) {
    const double now = Now();
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    // The colour is copied here, so a later SetGizmoColor leaves the lines already added as they
    // are.
    s.lines.push_back({from, to, s.gizmoColor, 0, now, DebugLineKind::Gizmo});
}

void DebugDraw::SetGizmoColor(const Color& color) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.gizmoColor = color;
}

Color DebugDraw::GizmoColor() {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.gizmoColor;
}

std::vector<DebugLine> DebugDraw::Lines() {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.lines;
}

void DebugDraw::Expire(double realTimeNow) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.lines, [realTimeNow](const DebugLine& l) {
        // A line of duration 2 added at 10 goes at 12.
        return realTimeNow >= l.addedAt + l.duration;
    });
}

void DebugDraw::Clear() {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

}  // namespace Platform
