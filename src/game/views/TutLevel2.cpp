/*
 * Runs a grab-and-drag lesson as a toggle: a grab swaps the hint for the goal spot, a release
 * swaps them back, and a prop entering the spot wins. SetUpScript relies on the base class having
 * found the player already, since it listens to the player's own events.
 */
#include "game/views/TutLevel2.hpp"

#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/LevelRules.hpp"
#include "game/views/Player2.hpp"
#include "game/views/TutMoveHereArea.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Lurkwood::Views {

void TutLevel2::Read(Platform::FieldReader& fields) {
    fields.Reference("moveHereArea", moveHereArea);
    fields.Reference("grabHintText", grabHintText);
}

void TutLevel2::SetUpScript() {
    props = GetComponentsInChildren<CanBeGrabbedObject>();
    if (player) {
        Subscribe(*player, player->OnPlayerGrab,
                  Platform::Listener<>(this, &TutLevel2::OnPlayerGrab));
        Subscribe(*player, player->OnPlayerRelease,
                  Platform::Listener<>(this, &TutLevel2::OnPlayerRelease));
    }
    LevelRules::InitializeProps(props, {});
    if (moveHereArea) {
        // The spot starts off without feedback; only OnPlayerGrab switches it on.
        moveHereArea->Deactivate(false);
        Subscribe(*moveHereArea, moveHereArea->OnCanBeGrabbedEnter,
                  Platform::Listener<>(this, &TutLevel2::OnPropEnter));
    }
}

void TutLevel2::OnPlayerGrab() {
    if (!Playing()) return;
    if (grabHintText) grabHintText->SetActive(false);
    if (moveHereArea) moveHereArea->Activate();
}

void TutLevel2::OnPlayerRelease() {
    if (!Playing()) return;
    if (grabHintText) grabHintText->SetActive(true);
    if (moveHereArea) moveHereArea->Deactivate(false);
}

void TutLevel2::OnPropEnter() {
    if (!Playing()) return;
    moveHereArea->Deactivate(true);
    // This leaves the player phase, so letting go of the prop afterwards no longer brings the hint
    // back.
    OnGameEnd(true);
}

}  // namespace Lurkwood::Views
