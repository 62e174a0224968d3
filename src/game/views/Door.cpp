/*
 * Turns a player's collision into a single opening. The contact handler checks and spends the key,
 * then starts a routine that throws the lock pieces, waits and swings the leaves.
 */
#include "game/views/Door.hpp"

#include "framework/debug/Vantlog.hpp"
#include "game/views/Key.hpp"
#include "game/views/Player2.hpp"
#include "game/views/ViewRandom.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/tween/Tweens.hpp"

namespace Lurkwood::Views {

using Platform::Vector3;
using Vantoril::DebugUtils::Vantlog;

namespace {

// Rest-relative angles that swing each leaf away from the other.
constexpr Vector3 kLeafOpenAngles[] = {{0, -90, 0}, {0, 270, 0}};

}  // namespace

void Door::OnCollisionEnter(const Platform::Collision& collision) {
    if (unlocked || !collision.gameObject) return;
    auto* player = collision.gameObject->GetComponent<Player2>();
    if (!player || player->KeyCount() <= 0) return;
    // Logged before the key is spent, while OldestKey still gives the one about to be used.
    Vantlog::LogFormat("{0} opened with {1}", gameObject().Name(),
                       player->OldestKey()->gameObject().Name());
    player->SpendKey();
    // Set before the routine starts, so contacts during the opening delay neither spend another
    // key nor start a second opening.
    unlocked = true;
    StartRoutine(Unlock());
}

Platform::Routine Door::Unlock() {
    if (fx) {
        // Switched off first so that an effect object which is already active gets a fresh
        // activation.
        fx->SetActive(false);
        fx->SetActive(true);
    }
    for (Platform::Rigidbody* part : parts) {
        if (!part || !part->IsAlive()) continue;
        // Has to come before the impulse, because a kinematic body does not respond to forces.
        part->SetKinematic(false);
        const Vector3 impulse =
            (Platform::Vectors::Up + ViewRandom::InsideUnitSphere()) * kBurstImpulse;
        // The random point lies off the piece's position, so the impulse spins it as well as
        // throwing it.
        part->AddForceAtPosition(impulse, part->transform().Position() + ViewRandom::OnUnitSphere(),
                                 Platform::ForceMode::Impulse);
    }
    co_await Platform::WaitSeconds{kOpenDelay};

    if (col) col->SetEnabled(false);
    // Bounded by the angle table: a third leaf would have no angle and stays shut, and a door with
    // one leaf uses the first.
    const std::size_t leaves = std::min(doors.size(), std::size(kLeafOpenAngles));
    for (std::size_t i = 0; i < leaves; ++i) {
        if (!doors[i] || !doors[i]->IsAlive()) continue;
        Platform::Tweens::LocalRotate(doors[i]->transform(), kLeafOpenAngles[i], kSwingSeconds)
            ->SetEase(Platform::Ease::OutBack);
    }
}

void Door::Read(Platform::FieldReader& fields) {
    fields.Reference("col", col);
    fields.Reference("doors", doors);
    fields.Reference("parts", parts);
    fields.Reference("fx", fx);
}

}  // namespace Lurkwood::Views
