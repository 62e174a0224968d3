/*
 * Keeps the visibility flags of the in-level controls in step with the level. Initialize sets them
 * from the level data and subscribes; the start event then swaps the move prompt for the Done
 * button, and the end of the countdown hides Done and hint.
 */
#include "game/ui/LevelControls.hpp"

#include "framework/core/Timer.hpp"
#include "framework/levels/LevelData.hpp"
#include "game/views/ILevel.hpp"
#include "platform/input/Input.hpp"

namespace Lurkwood::UI {

LevelControls::~LevelControls() {
    CleanUp();
}

// Runs CleanUp first so that a second call never leaves two subscriptions. Without level data the
// hint, pause and reload flags are false.
void LevelControls::Initialize(Views::ILevel& current) {
    CleanUp();
    level = &current;
    timer = current.PlayerTimer();
    const auto* data = current.GetLevelData();
    doneShown = false;
    hintShown = data && data->Hinted();
    pauseShown = reloadShown = data && !data->Tutorial();
    dragToMoveShown = true;
    current.OnGameStartEvent += {this, &LevelControls::OnGameStart};
    if (timer) timer->OnTimeUp += {this, &LevelControls::OnTimeUp};
}

void LevelControls::CleanUp() {
    if (level) level->OnGameStartEvent -= {this, &LevelControls::OnGameStart};
    if (timer) timer->OnTimeUp -= {this, &LevelControls::OnTimeUp};
    level = nullptr;
    timer = nullptr;
}

void LevelControls::Update() {
    if (doneShown && Platform::Input::WasPressed(kDoneButton)) OnDoneBtnClicked();
}

void LevelControls::OnGameStart() {
    dragToMoveShown = false;
    doneShown = timer != nullptr;
    if (auto* data = level ? level->GetLevelData() : nullptr) data->OnLevelStart();
}

void LevelControls::OnTimeUp(Vantoril::GameCore::Timer&) {
    doneShown = hintShown = false;
}

// The flags are cleared before ForceTimeUp, so whatever that call sets off already finds them
// down.
void LevelControls::OnDoneBtnClicked() {
    doneShown = hintShown = false;
    if (level) level->ForceTimeUp();
}

}  // namespace Lurkwood::UI
