#pragma once
// The countdown bar of the in-level controls: a fill bar that empties with the
// player's countdown and three star marks along it, each at the share of the
// level's time its threshold stands for. A mark is lit while the time left
// still earns that star and carries a tick when an earlier play earned it.
// A level without a countdown has no bar: its node is switched off.
//
// Authored fields: "slider" (a UiSlider from 0 to 1), "width" (the bar's
// length in the marks' anchored units), "stars" (the one-, two- and
// three-star marks, in that order).
#include <vector>

#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
class UiSlider;
}  // namespace Platform
namespace Vantoril::GameCore {
class Timer;
}
namespace Lurkwood::Views {
class ILevel;
}

namespace Lurkwood::UI {

class Star;

class LevelTimer final : public Platform::Component {
public:
    Platform::UiSlider* slider = nullptr;
    float width = 600;
    std::vector<Star*> stars;

    void Read(Platform::FieldReader& fields);

    void Initialize(Views::ILevel& level);
    void CleanUp();

private:
    void OnChanged(Vantoril::GameCore::Timer& timer);
    void SetStarPosition(Star& star, float fraction);

    Vantoril::GameCore::Timer* timer = nullptr;
    Views::ILevel* level = nullptr;
};

}  // namespace Lurkwood::UI
