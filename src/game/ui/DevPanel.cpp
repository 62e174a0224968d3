/*
 * Writes live figures into a text on each Update and lets buttons force the level's result or
 * toggle the first-person camera. The level is looked up through ServiceLocator at each use, so
 * the panel copes with a level that changes or is absent. Only the turn listener needs a
 * remembered level, and Follow moves it across when the current one changes. Start hooks the
 * buttons; OnDestroy takes off both the buttons and the turn listener.
 */
#include "game/ui/DevPanel.hpp"

#include <cmath>
#include <cstdio>

#include "framework/core/ServiceLocator.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/ILevel.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace Lurkwood::UI {

using Vantoril::GameCore::ServiceLocator;

namespace {

// The phase as a developer watching the level says it.
std::string_view PhaseName(Views::GameState state) {
    switch (state) {
        case Views::GameState::Loading:
            return "waiting for a move";
        case Views::GameState::PlayerPhase:
            return "player phase";
        case Views::GameState::EnemyPhase:
            return "pursuers' turns";
        case Views::GameState::Ended:
            return "ended";
    }
    // Reached only by a value outside the four named phases.
    return "?";
}

}  // namespace

void DevPanel::Read(Platform::FieldReader& fields) {
    fields.Reference("stats", stats);
    fields.Reference("win0Btn", winBtns[0]);
    fields.Reference("win1Btn", winBtns[1]);
    fields.Reference("win2Btn", winBtns[2]);
    fields.Reference("win3Btn", winBtns[3]);
    fields.Reference("loseBtn", loseBtn);
    fields.Reference("fpsCamBtn", fpsCamBtn);
}

void DevPanel::Start() {
    Bind(true);
}

void DevPanel::OnDestroy() {
    Bind(false);
    Follow(nullptr);
}

void DevPanel::Bind(bool on) {
    if (on == bound) return;
    bound = on;
    using Handler = void (DevPanel::*)();
    const auto hook = [&](Platform::Button* button, Handler handler) {
        if (!button) return;
        if (on)
            button->OnClick += {this, handler};
        else
            button->OnClick -= {this, handler};
    };
    // The position in this array is the number of stars and has to match the order of `winBtns`.
    const std::array<Handler, 4> wins{&DevPanel::Win0, &DevPanel::Win1, &DevPanel::Win2,
                                      &DevPanel::Win3};
    for (std::size_t i = 0; i < wins.size(); ++i) hook(winBtns[i], wins[i]);
    hook(loseBtn, &DevPanel::Lose);
    hook(fpsCamBtn, &DevPanel::FpsCam);
}

Views::ILevel* DevPanel::CurrentLevel() const {
    return ServiceLocator::TryGet<Views::ILevel>();
}

void DevPanel::Follow(Views::ILevel* level) {
    auto* component = dynamic_cast<Platform::Component*>(level);
    // Two nulls do not count as the same level: when the followed one has died and none has
    // replaced it, going on clears its stale turn text.
    if (followed.Get() == component && component) return;
    // The level may be gone before the panel: only a live one is told.
    if (auto* old = dynamic_cast<Views::ILevel*>(followed.Get()))
        old->OnTurn -= {this, &DevPanel::OnTurn};
    followed = component;
    turn.clear();
    if (level && component) level->OnTurn += {this, &DevPanel::OnTurn};
}

void DevPanel::OnTurn(const Views::PursuerTurn& t) {
    turn = t.pursuer + " (" + std::string(Views::ToString(t.route)) + ")";
}

void DevPanel::Update() {
    // Smoothed over about half a second, so the number can be read.
    const float dt = Platform::Time::UnscaledDeltaTime();
    // Each frame moves the figure by a share of dt * 2: at 60 fps a frame of 0.02 s measures 50
    // and has a share of 0.04, giving 59.6. The first frame is taken whole, frames of half a
    // second or more replace the old figure, and a zero dt is skipped because it cannot be divided
    // by.
    if (dt > 0) fps = fps <= 0 ? 1 / dt : fps + (1 / dt - fps) * std::min(1.0f, dt * 2);
    // Comes before the text is built, so the turn of a level just left is not shown beside the new
    // one.
    Follow(CurrentLevel());
    if (stats) stats->SetText(StatsLine());
}

std::string DevPanel::StatsLine() const {
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.0f fps", fps);
    std::string line = rate;
    Views::ILevel* level = CurrentLevel();
    if (!level) return line + "\nno level";
    if (auto* data = level->GetLevelData()) line += "\nlevel " + data->Id();
    line += "\n" + std::string(PhaseName(level->State()));
    if (auto* timer = level->PlayerTimer()) {
        char left[32];
        std::snprintf(left, sizeof left, "\n%.1f s left", timer->Remaining);
        line += left;
    }
    if (!turn.empty()) line += "\nturn: " + turn;
    return line;
}

void DevPanel::Win0() {
    if (auto* level = CurrentLevel()) level->ForceWin(0);
}
void DevPanel::Win1() {
    if (auto* level = CurrentLevel()) level->ForceWin(1);
}
void DevPanel::Win2() {
    if (auto* level = CurrentLevel()) level->ForceWin(2);
}
void DevPanel::Win3() {
    if (auto* level = CurrentLevel()) level->ForceWin(3);
}
void DevPanel::Lose() {
    if (auto* level = CurrentLevel()) level->ForceLose();
}

void DevPanel::FpsCam() {
    auto* camera = ServiceLocator::TryGet<Views::CameraController>();
    if (!camera) return;
    camera->ToggleFpsCamera(!camera->FpsCameraOn());
    auto* level = CurrentLevel();
    if (auto* timer = level ? level->PlayerTimer() : nullptr) {
        // The camera is asked again after the toggle, so the timer follows the state it is in now.
        if (camera->FpsCameraOn())
            timer->Pause();
        else
            timer->Resume();
    }
}

}  // namespace Lurkwood::UI
