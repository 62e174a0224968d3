/*
 * Leads the player through two spots in turn: entering the first switches it off and the second
 * on, and entering the second wins. Both handlers are subscribed at set-up, and the order comes
 * from which spot is active.
 */
#include "game/views/TutLevel1.hpp"

#include "framework/analytics/Analytics.hpp"
#include "game/views/TutMoveHereArea.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Lurkwood::Views {

void TutLevel1::Read(Platform::FieldReader& fields) {
    fields.Reference("moveHereArea1", moveHereArea1);
    fields.Reference("moveHereArea2", moveHereArea2);
}

void TutLevel1::SetUpScript() {
    if (moveHereArea1) {
        moveHereArea1->Deactivate(false);
        Subscribe(*moveHereArea1, moveHereArea1->OnPlayerEnter,
                  Platform::Listener<>(this, &TutLevel1::OnEnterArea1));
    }
    if (moveHereArea2) {
        moveHereArea2->Deactivate(false);
        Subscribe(*moveHereArea2, moveHereArea2->OnPlayerEnter,
                  Platform::Listener<>(this, &TutLevel1::OnEnterArea2));
    }
    // Comes last, so both spots are reset and subscribed before the first can report an entry.
    if (moveHereArea1) moveHereArea1->Activate();
}

void TutLevel1::OnEnterArea1() {
    if (!Playing()) return;
    // Switched off before the second goes on, so the two are not active together.
    moveHereArea1->Deactivate(true);
    if (moveHereArea2) moveHereArea2->Activate();
}

void TutLevel1::OnEnterArea2() {
    if (!Playing()) return;
    moveHereArea2->Deactivate(true);
    OnGameEnd(true);
}

void TutLevel1::BeforeLevelWin() {
    Vantoril::AnalyticsSystem::Analytics::OnTutorialCompleted(0, nullptr);
}

}  // namespace Lurkwood::Views
