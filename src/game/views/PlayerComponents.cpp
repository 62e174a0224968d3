#include "game/views/PlayerComponents.hpp"

#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/Door.hpp"
#include "game/views/Enemy.hpp"
#include "game/views/Key.hpp"
#include "game/views/Ladder.hpp"
#include "game/views/LadderPlaceHolder.hpp"
#include "game/views/MainLevel.hpp"
#include "game/views/Player2.hpp"
#include "game/views/PlayerTrigger.hpp"
#include "game/views/Slider.hpp"
#include "platform/templates/ComponentRegistry.hpp"

namespace Lurkwood::Views {

void RegisterPlayerComponents() {
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<Player2>("Player2");
    ComponentRegistry::Register<PlayerTrigger>("PlayerTrigger");
    ComponentRegistry::Register<CanBeGrabbedObject>("CanBeGrabbedObject");
    ComponentRegistry::Register<Door>("Door");
    ComponentRegistry::Register<Enemy>("Enemy");
    ComponentRegistry::Register<Key>("Key");
    ComponentRegistry::Register<Ladder>("Ladder");
    ComponentRegistry::Register<LadderPlaceHolder>("LadderPlaceHolder");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<MainLevel>("MainLevel");
}

}  // namespace Lurkwood::Views
