#include "game/ui/SceneReload.hpp"

#include "framework/core/ServiceLocator.hpp"
#include "framework/debug/Vantlog.hpp"
#include "game/views/GameStartUp.hpp"

namespace Lurkwood::UI {

void ReloadGameScene() {
    // The start-up unregisters itself as it reloads, so a second tap in the
    // same frame finds none.
    if (auto* startUp = Vantoril::GameCore::ServiceLocator::TryGet<Views::GameStartUp>()) {
        startUp->Reload();
        return;
    }
    Vantoril::DebugUtils::Vantlog::Log("Reload requested without a game scene");
}

}  // namespace Lurkwood::UI
