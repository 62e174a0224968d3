/*
 * Prepares the props and ropes together, then ends the level as won when a prop enters the spot
 * during play.
 */
#include "game/views/TutChapter3.hpp"

#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/LevelRules.hpp"
#include "game/views/TutMoveHereArea.hpp"
#include "platform/physics/Rope.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Lurkwood::Views {

void TutChapter3::Read(Platform::FieldReader& fields) {
    fields.Reference("moveHereArea", moveHereArea);
}

void TutChapter3::SetUpScript() {
    props = GetComponentsInChildren<CanBeGrabbedObject>();
    ropes = GetComponentsInChildren<Platform::Rope>();
    LevelRules::InitializeProps(props, ropes);
    if (moveHereArea) {
        moveHereArea->Deactivate(false);
        moveHereArea->Activate();
        Subscribe(*moveHereArea, moveHereArea->OnCanBeGrabbedEnter,
                  Platform::Listener<>(this, &TutChapter3::OnPropEnter));
    }
}

void TutChapter3::OnPropEnter() {
    // Several props of a tied group can enter one after another; entries outside play are ignored.
    // The area is not null here, since only a set area is subscribed to.
    if (!Playing()) return;
    moveHereArea->Deactivate(true);
    OnGameEnd(true);
}

}  // namespace Lurkwood::Views
