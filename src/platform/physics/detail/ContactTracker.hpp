#pragma once
// Which colliders touch, step to step, and the callbacks that follow from it.
// Pairs are keyed by the colliders' registration serials, so the callbacks
// come in the same order on every run.
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collision.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class Collider;
class Rigidbody;
}  // namespace Platform

namespace Platform::PhysicsDetail {

struct ColliderRecord;

// How far apart solid shapes may be and still count as touching.
inline constexpr float kContactOffset = 0.01f;

class ContactTracker {
public:
    // Reads the touching pairs from the narrowphase after a step and works out
    // the callbacks they call for.
    void Collect(btDispatcher& dispatcher);
    // Raises the callbacks worked out by the last Collect.
    void Deliver();
    // A collider leaves the world: its pairs go, and the triggers it was in
    // (or the colliders in it) hear OnTriggerExit now.
    void Forget(std::uint64_t serial);
    void Clear();

private:
    // An object and its life token, held: reads null once the object is
    // destroyed, like a Ref, but a read is a plain load where a Ref's takes
    // the token's lock, and callbacks read their sides once per component.
    template <class T>
    class Held {
    public:
        Held() = default;
        explicit Held(T* object) : object(object) {
            if (object) token = object->Token();
        }
        T* Get() const { return token && token->alive ? object : nullptr; }

    private:
        T* object = nullptr;
        std::shared_ptr<const LifeToken> token;
    };

    struct Side {
        Held<Collider> collider;
        Held<Rigidbody> body;
        std::uint64_t bodySerial = 0;  // of the body's record; 0: none
        // At the step the pair began: only a beginning contact reports it.
        Vector3 velocity{0, 0, 0};
    };
    struct Pair {
        std::uint64_t lo = 0, hi = 0;  // serials, lo < hi
        Side a, b;                     // the colliders with serials lo and hi
        bool trigger = false;
        bool entered = false;  // its enter callback went out
    };
    enum class EventKind { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit };
    struct Event {
        EventKind kind;
        Pair pair;
        std::vector<ContactPoint> contacts;  // as seen from side a
    };
    struct Touch {  // a run of a manifold's points of one pair, while collecting
        std::uint64_t lo, hi;
        const ColliderRecord* a;
        const ColliderRecord* b;
        // Where the points are read from, when a pair begins and wants them.
        const btPersistentManifold* manifold;
        int point;
        int count;
        std::uint32_t order;  // of collection: ties keep it
        bool trigger;
        bool swapped;  // a is the manifold's second object
    };

    Pair* Find(std::uint64_t lo, std::uint64_t hi);
    static Side SideOf(const ColliderRecord& record);
    // The collider may have moved to another body since the pair began.
    static void Follow(Side& side, const ColliderRecord& record);
    static void DeliverTo(const Side& side, const Side& other, EventKind kind,
                          const std::vector<ContactPoint>& contacts, bool flip);

    std::vector<Pair> pairs;  // sorted by (lo, hi)
    std::vector<Event> events;
    std::vector<Event> delivering;  // the events being raised; kept for its storage
    std::vector<Touch> touches;
    std::vector<Pair> nextPairs;  // kept between steps for its storage
};

}  // namespace Platform::PhysicsDetail
