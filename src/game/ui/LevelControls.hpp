#pragma once
// What the in-level controls do while a level is played, apart from how they
// look: the move prompt until the first move, the Done button through the
// player phase of a level with a countdown, the hint button while the hint
// is unlocked, and the level-start report when the player phase begins. The
// Done button answers the in-level press "done".
//
// The level's popup shows these as buttons; headless runs press them through
// the input's named buttons.
#include "platform/scene/Object.hpp"

namespace Lurkwood::Views {
class ILevel;
}
namespace Vantoril::GameCore {
class Timer;
}

namespace Lurkwood::UI {

class LevelControls {
public:
    // The in-level button that ends the player phase early.
    static constexpr const char* kDoneButton = "done";

    LevelControls() = default;
    LevelControls(const LevelControls&) = delete;
    LevelControls& operator=(const LevelControls&) = delete;
    ~LevelControls();

    // Takes the level's current state; subscribes to its start and to its
    // countdown's end.
    void Initialize(Views::ILevel& level);
    void CleanUp();
    // Once per frame: a press of "done" while the button shows.
    void Update();

    void OnDoneBtnClicked();

    bool DoneShown() const { return doneShown; }
    bool HintShown() const { return hintShown; }
    bool PauseShown() const { return pauseShown; }
    bool ReloadShown() const { return reloadShown; }
    bool DragToMoveShown() const { return dragToMoveShown; }

private:
    void OnGameStart();
    void OnTimeUp(Vantoril::GameCore::Timer& timer);

    Views::ILevel* level = nullptr;
    Vantoril::GameCore::Timer* timer = nullptr;
    bool doneShown = false;
    bool hintShown = false;
    bool pauseShown = false;
    bool reloadShown = false;
    bool dragToMoveShown = true;
};

}  // namespace Lurkwood::UI
