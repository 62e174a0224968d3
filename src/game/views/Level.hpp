#pragma once
// The component on the root of every level template: it carries the level
// record the start-up hands it, and the level's own set-up and clean-up.
#include "framework/levels/LevelData.hpp"
#include "platform/scene/Component.hpp"

namespace Lurkwood::Views {

class Level : public Platform::Component {
public:
    Vantoril::LevelSystem::LevelData* levelData = nullptr;

    virtual void Initialize() {}
    virtual void CleanUp() {}
};

}  // namespace Lurkwood::Views
