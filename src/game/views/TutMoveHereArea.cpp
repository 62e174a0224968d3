/*
 * Switches a trigger volume and its marker together, and turns trigger entries into events
 * according to the component the entering object carries. The volume's enabled flag is the only
 * record of being active, so an area without a collider never counts as active.
 */
#include "game/views/TutMoveHereArea.hpp"

#include "framework/core/ServiceLocator.hpp"
#include "framework/core/SoundManager.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/Player2.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Lurkwood::Views {

void TutMoveHereArea::Read(Platform::FieldReader& fields) {
    fields.Reference("visual", visual);
    fields.Reference("col", col);
    fields.Reference("particle", particle);
}

void TutMoveHereArea::Awake() {
    // An authored collider wins; the lookup only fills a gap.
    if (!col) col = GetComponent<Platform::Collider>();
}

void TutMoveHereArea::Activate() {
    if (col) col->SetEnabled(true);
    if (visual) visual->SetActive(true);
}

void TutMoveHereArea::Deactivate(bool playParticle) {
    if (col) col->SetEnabled(false);
    if (visual) visual->SetActive(false);
    if (!playParticle) return;
    // Without a registered sound manager the area stays silent, but the burst below still plays.
    if (auto* sound =
            Vantoril::GameCore::ServiceLocator::TryGet<Vantoril::GameCore::SoundManager>())
        sound->PlaySfx(sound->tutFeedback);
    if (particle) {
        // Off first, so that a burst still showing starts over.
        particle->SetActive(false);
        particle->SetActive(true);
    }
}

void TutMoveHereArea::Initialize() {
    Deactivate(false);
}

bool TutMoveHereArea::Active() const {
    return col && col->Enabled();
}

void TutMoveHereArea::OnTriggerEnter(Platform::Collider& other) {
    // The two checks are independent: an object with both components raises both events, one with
    // neither raises none.
    if (other.gameObject().GetComponent<Player2>()) OnPlayerEnter.Raise();
    if (other.gameObject().GetComponent<CanBeGrabbedObject>()) OnCanBeGrabbedEnter.Raise();
}

}  // namespace Lurkwood::Views
