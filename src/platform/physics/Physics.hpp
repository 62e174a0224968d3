#pragma once
// The current engine's physics world: queries and settings. The world is
// created on first use and goes with its engine; it steps once per fixed step,
// after FixedUpdate, and then raises the contact and trigger callbacks.
//
// Contacts and triggers:
//  - a pair of colliders is considered only when at least one side has a
//    Rigidbody; two static colliders never meet;
//  - solid contacts (OnCollisionEnter) also need a dynamic body on one side;
//  - a trigger meets solid colliders (not other triggers) on any body, static
//    trigger areas included, the moment the shapes overlap;
//  - OnTriggerStay follows in every later fixed step of the overlap, and
//    OnTriggerExit when they part or either collider leaves the world
//    (disabled, deactivated, destroyed) — then at once, to the one that stays;
//  - callbacks reach every component of the collider's object and, when it is
//    another object, of its body's object, in the order the colliders entered
//    the world;
//  - the layer matrix applies per body: a Rigidbody's solid colliders meet
//    as its object's layer; a static collider or a trigger as its own object's.
//    Ray casts look at each collider's own layer.
#include <cstdint>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/physics/RaycastHit.hpp"

namespace Platform {

class Physics {
public:
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
    // Longest ray a query traces, for "unbounded" distances.
    static constexpr float MaxRayDistance = 1.0e5f;

    // The first collider along the ray on a layer of `layerMask`. Rays
    // starting inside a shape do not hit it.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        std::uint32_t layerMask, RaycastHit& hit, bool hitTriggers = false);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = MaxRayDistance,
                        std::uint32_t layerMask = DefaultRaycastLayers);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = MaxRayDistance,
                                              std::uint32_t layerMask = DefaultRaycastLayers,
                                              bool hitTriggers = false);

    // The collision matrix of the current engine's world: pairs of layers
    // whose colliders pass through each other and raise no callbacks.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vector3 Gravity();
    static void SetGravity(const Vector3& value);

    // Brings the world up to date with moved Transforms and changed collider
    // fields now rather than at the next step (queries see the world as it
    // was last synchronised; new and removed colliders always count).
    static void SyncTransforms();

    // Outlines every collider (and rope) through DebugDraw.
    static void DrawColliders(const Color& color = Colors::Green, float duration = 0);
};

}  // namespace Platform
