/*
 * Builds a simple figure out of scaled basic meshes, posed for one moment. Choose turns the state
 * into joint angles, and PoseFigure chains matrices from the root through the hips to the upper
 * body and head, adding a part with its own matrix and slot at each stage. Limb and DressHead add
 * the arms, legs and headwear in the space they are handed. Nothing is kept between calls:
 * movement comes only from the walk phase and time in the state.
 */
#include "platform/render/FigurePose.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

namespace {

struct Proportions {
    float hipY, hipX, legLength, legThickness;
    Vector3 torso;
    float shoulderX, armLength, armThickness;
    float headRadius;
};

// Hip height and leg length go together: 0.72 - 0.7 here and 0.84 - 0.82 for the guard both leave
// 0.02, so the shoes of either build sit at the same height. Change one and the other must follow,
// or the figure floats or sinks.
constexpr Proportions kKid{0.72f, 0.12f, 0.7f,  0.21f, {0.5f, 0.56f, 0.32f},
                           0.31f, 0.54f, 0.15f, 0.215f};
constexpr Proportions kGuard{0.84f, 0.14f, 0.82f, 0.23f, {0.64f, 0.66f, 0.4f},
                             0.39f, 0.64f, 0.18f, 0.2f};

const MeshKey kCapsule{MeshShape::Capsule, 0.45f, 0};
const MeshKey kSphere{MeshShape::Sphere, 0, 0};
const MeshKey kBody{MeshShape::RoundedBox, 0.3f, 0};
const MeshKey kBlock{MeshShape::RoundedBox, 0.15f, 0};
const MeshKey kCylinder{MeshShape::Cylinder, 0, 0};

Matrix4 Rx(float degrees) {
    return glm::rotate(Matrix4(1.0f), glm::radians(degrees), Vector3(1, 0, 0));
}
Matrix4 Ry(float degrees) {
    return glm::rotate(Matrix4(1.0f), glm::radians(degrees), Vector3(0, 1, 0));
}
Matrix4 Rz(float degrees) {
    return glm::rotate(Matrix4(1.0f), glm::radians(degrees), Vector3(0, 0, 1));
}
Matrix4 T(const Vector3& v) {
    return glm::translate(Matrix4(1.0f), v);
}
Matrix4 S(const Vector3& v) {
    return glm::scale(Matrix4(1.0f), v);
}

// Angles of one limb: about X (forward is negative), about Z (outward is
// away from the body's middle).
struct Swing {
    float forward = 0;
    float outward = 0;
};

// The default is a figure standing straight with its limbs hanging down. Angles are in degrees;
// lift is a distance.
struct Pose {
    Swing arm[2], leg[2];  // [0] left (+X), [1] right
    float lean = 0;        // the upper body about the hips, degrees forward
    float headTilt = 0;
    float sway = 0;  // the upper body about Z
    float turn = 0;  // the whole figure about Y
    float lift = 0;  // the whole figure up
};

float Wave(float t, float rate) {
    return std::sin(t * rate);
}

// Later states win over walking: lose comes before dance, and dance before push. Lose and dance
// start again from an empty pose, so no walking swing leaks into them, while push replaces only
// the arms and the lean and lets the legs keep walking.
Pose Choose(const FigureState& s) {
    Pose p;
    const float v = std::clamp(s.velocity, 0.0f, 1.0f);
    const float stride = std::sin(s.walkPhase);
    // Each arm swings against the leg on its own side. At full velocity and a walk phase of a
    // quarter turn, the left leg is 38 degrees forward and the left arm 32 degrees back.
    p.leg[0].forward = -38 * v * stride;
    p.leg[1].forward = 38 * v * stride;
    p.arm[0].forward = 32 * v * stride;
    p.arm[1].forward = -32 * v * stride;
    p.arm[0].outward = p.arm[1].outward = 7;
    // The cosine is largest when the sine is zero, so the body is highest as the legs pass each
    // other and lowest at full stride. The small second wave keeps a standing figure moving.
    p.lift = 0.05f * v * std::abs(std::cos(s.walkPhase)) + 0.008f * Wave(s.time, 2);
    p.lean = 6 * v;

    if (s.lose) {
        p = Pose{};
        p.lean = 28;
        p.headTilt = 30;
        p.arm[0] = p.arm[1] = {-18, 4};
        p.leg[0] = {-8, 3};
        p.leg[1] = {6, 3};
        p.sway = 3 * Wave(s.time, 1.3f);
        p.lift = -0.03f;
        return p;
    }
    if (s.dance) {
        const float t = s.time;
        p = Pose{};
        // The double remainder keeps negative moves in range: -1 gives 4, the default case, where
        // a plain % would leave -1.
        switch (((s.danceMove % 5) + 5) % 5) {
            case 0:  // both arms up, waving, hopping
                p.arm[0] = {-165, 15 + 20 * Wave(t, 8)};
                p.arm[1] = {-165, 15 - 20 * Wave(t, 8)};
                p.lift = 0.14f * std::abs(Wave(t, 6));
                break;
            case 1:  // a spin with arms out
                // 300 degrees a second, one full turn every 1.2 seconds.
                p.turn = std::fmod(t * 300, 360.0f);
                p.arm[0] = p.arm[1] = {0, 80};
                p.lift = 0.05f * std::abs(Wave(t, 10));
                break;
            case 2:  // side to side
                p.sway = 12 * Wave(t, 4);
                p.arm[0] = {-20, 60 + 25 * Wave(t, 4)};
                p.arm[1] = {-20, 60 - 25 * Wave(t, 4)};
                p.leg[0].outward = p.leg[1].outward = 6;
                break;
            case 3: {  // jumping jacks
                // Moves the wave from -1..1 to 0..1, so arms, legs and lift open and close
                // together: arms go from 20 to 165 degrees outward, legs from 4 to 18.
                const float open = 0.5f + 0.5f * Wave(t, 8);
                p.arm[0] = p.arm[1] = {0, 20 + 145 * open};
                p.leg[0] = p.leg[1] = {0, 4 + 14 * open};
                p.lift = 0.12f * open;
                break;
            }
            default:  // robot arms, pumping in turn
                p.arm[0] = {-90 + 35 * Wave(t, 6), 5};
                p.arm[1] = {-90 - 35 * Wave(t, 6), 5};
                p.headTilt = 10 * Wave(t, 3);
                p.lift = 0.03f * std::abs(Wave(t, 6));
                break;
        }
        return p;
    }
    if (s.push) {
        p.arm[0] = {-78, -6};
        p.arm[1] = {-78, -6};
        p.lean = 14;
    }
    return p;
}

// Adds two parts, the limb itself and a shoe or hand at its end. The limb hangs down -Y from its
// pivot, and side is 1 for left and -1 for right, so that one outward angle moves both sides away
// from the middle.
void Limb(std::vector<FigurePart>& parts, const Matrix4& space, const Vector3& pivot,
          const Swing& swing, float side, float length, float thickness, FigureSlot slot,
          FigureSlot endSlot, const Vector3& endSize, const Vector3& endOffset) {
    // The rightmost matrix acts first: the forward swing, then the outward one, then the move to
    // the pivot. Sizes are left out of the joint, or they would stretch the end part as well.
    const Matrix4 joint = space * T(pivot) * Rz(swing.outward * side) * Rx(swing.forward);
    parts.push_back(
        {kCapsule, joint * T({0, -length * 0.5f, 0}) * S({thickness, length, thickness}), slot});
    // Being in the joint's space, the offset turns with the limb: a shoe stays pointing along its
    // leg's own front.
    parts.push_back({endSlot == FigureSlot::Shoes ? kBlock : kSphere,
                     joint * T(Vector3(0, -length, 0) + endOffset) * S(endSize), endSlot});
}

// Places everything from the head's centre and mostly in multiples of its radius r, so one set of
// numbers fits both builds. A kind without a case adds nothing.
void DressHead(std::vector<FigurePart>& parts, const Matrix4& head, float r, Headwear kind) {
    switch (kind) {
        case Headwear::Hair:
            // Slightly larger than the head but moved up and back, so it covers the crown and the
            // back while the face still shows in front.
            parts.push_back(
                {kSphere, head * T({0, 0.05f, -0.045f}) * S(Vector3(r * 2.12f)), FigureSlot::Hair});
            break;
        case Headwear::Cap:
            parts.push_back({kSphere,
                             head * T({0, 0.07f, -0.01f}) * S({r * 2.1f, r * 1.6f, r * 2.1f}),
                             FigureSlot::Hair});
            parts.push_back(
                {kBlock,
                 head * T({0, r * 0.55f, r * 0.85f}) * Rx(-8) * S({r * 1.5f, 0.04f, r * 1.1f}),
                 FigureSlot::Accent});
            break;
        case Headwear::Bun:
            parts.push_back(
                {kSphere, head * T({0, 0.05f, -0.04f}) * S(Vector3(r * 2.12f)), FigureSlot::Hair});
            parts.push_back({kSphere, head * T({0, r * 1.05f, -r * 0.45f}) * S(Vector3(r * 0.95f)),
                             FigureSlot::Hair});
            parts.push_back(
                {kCylinder,
                 head * T({0, r * 0.75f, -r * 0.3f}) * Rx(-30) * S({r * 0.7f, 0.05f, r * 0.7f}),
                 FigureSlot::Accent});
            break;
        case Headwear::Hat:
            parts.push_back(
                {kSphere, head * T({0, 0.02f, -0.05f}) * S(Vector3(r * 2.08f)), FigureSlot::Hair});
            parts.push_back({kCylinder, head * T({0, r * 0.6f, 0}) * S({r * 3.4f, 0.04f, r * 3.4f}),
                             FigureSlot::Accent});
            parts.push_back({kCylinder,
                             head * T({0, r * 0.95f, 0}) * S({r * 1.7f, r * 0.75f, r * 1.7f}),
                             FigureSlot::Accent});
            break;
        case Headwear::Helmet:
            // The slots are the other way round from the cap: the shell takes Accent and the strip
            // across the front takes Hair.
            parts.push_back({kSphere,
                             head * T({0, r * 0.25f, -0.01f}) * S({r * 2.25f, r * 1.8f, r * 2.25f}),
                             FigureSlot::Accent});
            parts.push_back({kBlock,
                             head * T({0, r * 0.2f, r * 1.02f}) * S({r * 1.4f, r * 0.3f, 0.05f}),
                             FigureSlot::Hair});
            break;
        case Headwear::Beanie:
            parts.push_back({kSphere,
                             head * T({0, r * 0.35f, -0.02f}) * S({r * 2.18f, r * 1.7f, r * 2.18f}),
                             FigureSlot::Accent});
            parts.push_back(
                {kSphere, head * T({0, r * 1.25f, 0}) * S(Vector3(r * 0.6f)), FigureSlot::Hair});
            break;
    }
}

}  // namespace

std::vector<FigurePart> PoseFigure(const FigureLook& look, const FigureState& state) {
    const Proportions& b = look.build == FigureBuild::Guard ? kGuard : kKid;
    const Pose pose = Choose(state);
    std::vector<FigurePart> parts;
    // Enough to avoid growing: the fullest figure, a guard with a three-part headwear, has 19
    // parts.
    parts.reserve(24);

    // Lift and turn sit at the root, so they carry the whole figure, legs included.
    const Matrix4 root = T({0, pose.lift, 0}) * Ry(pose.turn);
    // Legs.
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? 1.0f : -1.0f;
        Limb(parts, root, {side * b.hipX, b.hipY, 0}, pose.leg[i], side, b.legLength,
             b.legThickness, FigureSlot::Bottom, FigureSlot::Shoes,
             {b.legThickness * 1.1f, 0.11f, b.legThickness * 1.6f}, {0, 0.02f, 0.06f});
    }
    // Hips, so the legs meet the body.
    parts.push_back(
        {kBlock, root * T({0, b.hipY + 0.02f, 0}) * S({b.torso.x * 0.9f, 0.16f, b.torso.z * 0.9f}),
         FigureSlot::Bottom});

    // Sway and lean turn about the hip point, and all that follows hangs from this matrix. The
    // legs and hips use root instead, so they stay in place when the body bends.
    const Matrix4 upper = root * T({0, b.hipY, 0}) * Rz(pose.sway) * Rx(pose.lean);
    // For the kid this is 0.32, so the torso reaches from 0.04 to 0.6 above the hip point, just
    // past the shoulder height of 0.58 below.
    const float torsoMid = b.torso.y * 0.5f + 0.04f;
    parts.push_back({kBody, upper * T({0, torsoMid, 0}) * S(b.torso), FigureSlot::Top});
    if (look.build == FigureBuild::Guard) {
        parts.push_back({kBlock,
                         upper * T({0, 0.1f, 0}) * S({b.torso.x * 1.03f, 0.08f, b.torso.z * 1.05f}),
                         FigureSlot::Accent});
        parts.push_back({kBlock,
                         upper * T({b.torso.x * 0.22f, torsoMid + 0.12f, b.torso.z * 0.5f}) *
                             S({0.1f, 0.12f, 0.03f}),
                         FigureSlot::Accent});
    } else {
        // A pocket band across the front, so the body does not read as a block.
        parts.push_back({kBlock,
                         upper * T({0, torsoMid - 0.12f, b.torso.z * 0.48f}) *
                             S({b.torso.x * 0.6f, 0.12f, 0.04f}),
                         FigureSlot::Accent});
    }

    const float shoulderY = b.torso.y + 0.02f;
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? 1.0f : -1.0f;
        Limb(parts, upper, {side * b.shoulderX, shoulderY - 0.06f, 0}, pose.arm[i], side,
             b.armLength, b.armThickness, FigureSlot::Top, FigureSlot::Skin,
             Vector3(b.armThickness * 1.05f), {0, -0.02f, 0});
    }

    const float r = b.headRadius;
    parts.push_back({kCylinder, upper * T({0, shoulderY + 0.04f, 0}) * S({0.14f, 0.1f, 0.14f}),
                     FigureSlot::Skin});
    // The tilt comes before the move up by r, so the head nods about the neck and not about its
    // own centre. The result has its origin at the head's centre, as the eyes and headwear expect.
    const Matrix4 head = upper * T({0, shoulderY + 0.06f, 0}) * Rx(pose.headTilt) * T({0, r, 0});
    parts.push_back({kSphere, head * S(Vector3(r * 2)), FigureSlot::Skin});
    // At this offset the head's surface lies at about 0.93 r and the front of an eye at 0.98 r, so
    // the eyes stand out a little instead of being buried.
    for (float side : {1.0f, -1.0f})
        parts.push_back({kSphere,
                         head * T({side * r * 0.36f, r * 0.12f, r * 0.9f}) *
                             S({r * 0.22f, r * 0.3f, r * 0.16f}),
                         FigureSlot::Eyes});
    DressHead(parts, head, r, look.headwear);
    return parts;
}

}  // namespace Platform
