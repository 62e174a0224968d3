#include "game/ui/SceneReload.hpp"

#include "framework/core/ServiceLocator.hpp"
#include "framework/debug/Vantlog.hpp"
#include "game/views/GameStartUp.hpp"

namespace Lurkwood::UI {

void ReloadGameScene() {
    auto* startUp = Vantoril::GameCore::ServiceLocator::TryGet<Views::GameStartUp>();
    if (!startUp) {
        Vantoril::DebugUtils::Vantlog::Log("Reload requested without a game scene");
        return;
    }
    startUp->Reload();
}

}  // namespace Lurkwood::UI
