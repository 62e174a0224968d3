#pragma once

namespace Vantoril::GameCore {

// The explicit lifecycle of scene objects the game sets up itself (levels, the
// player character, pursuers, skin selectors and buttons): Initialize once the
// object's collaborators exist, CleanUp to undo every registration and
// subscription before the object goes.
class IEntity {
public:
    virtual ~IEntity() = default;
    virtual void Initialize() = 0;
    virtual void CleanUp() = 0;
};

}  // namespace Vantoril::GameCore
