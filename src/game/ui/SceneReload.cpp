#include "game/ui/SceneReload.hpp"

#include "framework/debug/Vantlog.hpp"

namespace Lurkwood::UI {

void ReloadGameScene() {
    Vantoril::DebugUtils::Vantlog::Log("Reload requested without a game scene");
}

}  // namespace Lurkwood::UI
