/*
 * Ties component classes to the names by which templates refer to them, through one
 * ComponentRegistry entry per class. The strings are part of the template data: renaming a class
 * leaves templates working as long as its string stays, while changing a string breaks the
 * templates that use it. The entries do not build on one another here.
 */
#include "game/views/PlayerComponents.hpp"

#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/CanClimb.hpp"
#include "game/views/Door.hpp"
#include "game/views/Enemy.hpp"
#include "game/views/HandContact.hpp"
#include "game/views/Key.hpp"
#include "game/views/Ladder.hpp"
#include "game/views/LadderPlaceHolder.hpp"
#include "game/views/MainLevel.hpp"
#include "game/views/Player.hpp"
#include "game/views/Player2.hpp"
#include "game/views/PlayerTrigger.hpp"
#include "game/views/RagdollController.hpp"
#include "game/views/RagdollLevel.hpp"
#include "game/views/Slider.hpp"
#include "game/views/TutChapter3.hpp"
#include "game/views/TutChapter4.hpp"
#include "game/views/TutLevel1.hpp"
#include "game/views/TutLevel10.hpp"
#include "game/views/TutLevel2.hpp"
#include "game/views/TutMoveHereArea.hpp"
#include "platform/templates/ComponentRegistry.hpp"

namespace Lurkwood::Views {

// A new component that templates should name needs its header included above and an entry here.
void RegisterPlayerComponents() {
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<Player2>("Player2");
    // Shared by both characters: Player2 and Player each look for this sensor among their
    // children.
    ComponentRegistry::Register<PlayerTrigger>("PlayerTrigger");
    ComponentRegistry::Register<CanBeGrabbedObject>("CanBeGrabbedObject");
    ComponentRegistry::Register<CanClimb>("CanClimb");
    ComponentRegistry::Register<Door>("Door");
    ComponentRegistry::Register<Enemy>("Enemy");
    ComponentRegistry::Register<Key>("Key");
    ComponentRegistry::Register<Ladder>("Ladder");
    ComponentRegistry::Register<LadderPlaceHolder>("LadderPlaceHolder");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<MainLevel>("MainLevel");
    ComponentRegistry::Register<TutMoveHereArea>("TutMoveHereArea");
    ComponentRegistry::Register<TutLevel1>("TutLevel1");
    ComponentRegistry::Register<TutLevel2>("TutLevel2");
    ComponentRegistry::Register<TutLevel10>("TutLevel10");
    ComponentRegistry::Register<TutChapter3>("TutChapter3");
    ComponentRegistry::Register<TutChapter4>("TutChapter4");
    // The ragdoll character and its level.
    ComponentRegistry::Register<RagdollController>("RagdollController");
    // RagdollController looks for this component on its two hand bodies to grab and release, so a
    // hand without it takes no part in holding.
    ComponentRegistry::Register<HandContact>("HandContact");
    ComponentRegistry::Register<Player>("Player");
    ComponentRegistry::Register<RagdollLevel>("RagdollLevel");
}

}  // namespace Lurkwood::Views
