/*
 * Swaps hints, ladders and goal spots between two steps of a walk. SetUpScript puts the scene in
 * the first step's state and subscribes both area handlers; the first handler turns step one off
 * and step two on, and the second ends the level with a win. An unauthored reference stays null
 * and its part is skipped, but only the second area's handler leads to the win here.
 */
#include "game/views/TutLevel10.hpp"

#include <algorithm>

#include "framework/debug/Vantlog.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/Ladder.hpp"
#include "game/views/LevelRules.hpp"
#include "game/views/TutMoveHereArea.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Lurkwood::Views {

void TutLevel10::Read(Platform::FieldReader& fields) {
    fields.Reference("goOverWallHintText", goOverWallHintText);
    fields.Reference("moveLadderHintText", moveLadderHintText);
    fields.Reference("ladder1", ladder1);
    fields.Reference("ladder2", ladder2);
    fields.Reference("moveHereArea1", moveHereArea1);
    fields.Reference("moveHereArea2", moveHereArea2);
}

void TutLevel10::SetUpScript() {
    // Hidden objects too: the second ladder may be authored hidden, and it
    // must be ready when the script shows it.
    props = GetComponentsInChildren<CanBeGrabbedObject>(true);
    ladders = GetComponentsInChildren<Ladder>(true);
    for (Ladder* authored : {ladder1, ladder2})
        if (authored && std::find(ladders.begin(), ladders.end(), authored) == ladders.end())
            Vantoril::DebugUtils::Vantlog::LogErrorFormat("{0} is not a ladder of this level",
                                                          authored->gameObject().Name());
    LevelRules::InitializeProps(props, {});
    // Each ladder found is initialized while its authored visibility still stands; the Show calls
    // come after.
    for (Ladder* ladder : ladders) ladder->Initialize();

    if (moveHereArea1) {
        moveHereArea1->Deactivate(false);
        moveHereArea1->Activate();
    }
    Show(ladder1, true);
    Show(goOverWallHintText, true);
    if (moveHereArea2) moveHereArea2->Deactivate(false);
    Show(ladder2, false);
    Show(moveLadderHintText, false);

    if (moveHereArea1)
        Subscribe(*moveHereArea1, moveHereArea1->OnPlayerEnter,
                  Platform::Listener<>(this, &TutLevel10::OnEnterArea1));
    if (moveHereArea2)
        Subscribe(*moveHereArea2, moveHereArea2->OnPlayerEnter,
                  Platform::Listener<>(this, &TutLevel10::OnEnterArea2));
}

// Subscribed only when moveHereArea1 is set, so the body uses it without a null check.
void TutLevel10::OnEnterArea1() {
    if (!Playing()) return;
    // A halfway step: no sound, no burst.
    moveHereArea1->Deactivate(false);
    Show(ladder1, false);
    Show(goOverWallHintText, false);
    // The first area is already off by now, so the script never has both triggers on.
    if (moveHereArea2) moveHereArea2->Activate();
    Show(ladder2, true);
    Show(moveLadderHintText, true);
}

void TutLevel10::OnEnterArea2() {
    if (!Playing()) return;
    moveHereArea2->Deactivate(true);
    Show(moveLadderHintText, false);
    Show(ladder2, false);
    // Comes last, so the hint and ladder are gone before the win is scored and the player reacts.
    OnGameEnd(true);
}

// Null is a no-op, which lets the script pass unauthored references straight in.
void TutLevel10::Show(Platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void TutLevel10::Show(Ladder* ladder, bool shown) {
    if (ladder) ladder->gameObject().SetActive(shown);
}

}  // namespace Lurkwood::Views
