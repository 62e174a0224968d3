/*
 * Enters a rope into the current physics world and measures the chain simulated there. Targets and
 * anchors from a template wait in separate lists until the rope is enabled, when they are paired
 * into attachments. Lengths and points come straight from the Bullet soft body, and are zero or
 * empty without it.
 */
#include "platform/physics/Rope.hpp"

#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/PhysicsWorld.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

Rope::~Rope() {
    if (world) world->Remove(*this);
}

void Rope::OnEnable() {
    // Authored targets are bound by now (references bind before objects wake).
    if (attachments.empty() && !authoredTargets.empty()) {
        // Attachments already present win over the template's, and enabling again adds no
        // duplicates. With three targets and one anchor, the last two are tied at their own
        // origins.
        for (std::size_t i = 0; i < authoredTargets.size(); ++i)
            attachments.push_back(
                {authoredTargets[i], i < authoredAnchors.size() ? authoredAnchors[i] : Vector3(0)});
    }
    PhysicsDetail::CurrentWorld().Add(*this);
}

void Rope::OnDisable() {
    if (world) world->Remove(*this);
}

bool Rope::IsSimulated() const {
    // A record alone is not enough, since it can exist without a soft body.
    return record && record->soft;
}

float Rope::RestLength() const {
    if (!IsSimulated()) return 0;
    float sum = 0;
    const auto& links = record->soft->m_links;
    for (int i = 0; i < links.size(); ++i) sum += links[i].m_rl;
    return sum;
}

float Rope::CurrentLength() const {
    if (!IsSimulated()) return 0;
    float sum = 0;
    const auto& links = record->soft->m_links;
    // Distances are summed link by link, so a sagging rope measures more than the straight gap
    // between its ends.
    for (int i = 0; i < links.size(); ++i)
        sum += links[i].m_n[0]->m_x.distance(links[i].m_n[1]->m_x);
    return sum;
}

std::vector<Vector3> Rope::Points() const {
    std::vector<Vector3> points;
    if (!IsSimulated()) return points;
    const auto& nodes = record->soft->m_nodes;
    points.reserve(static_cast<std::size_t>(nodes.size()));
    for (int i = 0; i < nodes.size(); ++i)
        points.push_back(PhysicsDetail::FromBullet(nodes[i].m_x));
    return points;
}

void Rope::Read(FieldReader& fields) {
    fields.Reference("targets", authoredTargets);
    fields.Field("anchors", authoredAnchors);
    fields.Field("segments", segments);
    fields.Field("stiffness", stiffness);
    fields.Field("mass", mass);
    fields.Field("restLength", restLength);
    if (segments < 1) fields.Fail("segments", "a rope needs one segment or more");
    if (stiffness < 0 || stiffness > 1) fields.Fail("stiffness", "expected a value from 0 to 1");
}

}  // namespace Platform
