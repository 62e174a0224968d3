/*
 * Switches the spot on at set-up and wins the level when the player enters it during play; without
 * a spot, set-up does nothing.
 */
#include "game/views/TutChapter4.hpp"

#include "game/views/TutMoveHereArea.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Lurkwood::Views {

void TutChapter4::Read(Platform::FieldReader& fields) {
    fields.Reference("moveHereArea", moveHereArea);
}

void TutChapter4::SetUpScript() {
    if (!moveHereArea) return;
    moveHereArea->Deactivate(false);
    moveHereArea->Activate();
    Subscribe(*moveHereArea, moveHereArea->OnPlayerEnter,
              Platform::Listener<>(this, &TutChapter4::OnEnterArea));
}

void TutChapter4::OnEnterArea() {
    if (!Playing()) return;
    // The spot is switched off before the level ends.
    moveHereArea->Deactivate(true);
    OnGameEnd(true);
}

}  // namespace Lurkwood::Views
