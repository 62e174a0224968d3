#pragma once
// A locked door. A player who bumps into it holding a key spends the oldest
// one: the lock pieces burst off, and half a second later the blocking
// collider goes and both leaves swing open. It stays open for good.
//
// The Door sits on the object of its blocking collider, which is where the
// contacts arrive.
//
// Authored fields: "col" (the blocking collider), "doors" (the two leaves),
// "parts" (the lock pieces' bodies), "fx" (the burst effect object).
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/time/Routine.hpp"

namespace Platform {
class Collider;
class FieldReader;
class Rigidbody;
}  // namespace Platform

namespace Lurkwood::Views {

class Door final : public Platform::Component {
public:
    static constexpr float kBurstImpulse = 5;
    static constexpr float kOpenDelay = 0.5f;
    static constexpr float kSwingSeconds = 0.5f;

    bool Unlocked() const { return unlocked; }

    void OnCollisionEnter(const Platform::Collision& collision) override;

    void Read(Platform::FieldReader& fields);

    Platform::Collider* col = nullptr;
    std::vector<Platform::GameObject*> doors;
    std::vector<Platform::Rigidbody*> parts;
    Platform::GameObject* fx = nullptr;

private:
    Platform::Routine Unlock();

    bool unlocked = false;
};

}  // namespace Lurkwood::Views
