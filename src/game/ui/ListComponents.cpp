/*
 * Puts the component types of the level list and the skin buttons into the template registry by
 * name, after the framework widgets they are built from.
 */
#include "game/ui/ListComponents.hpp"

#include "framework/ui/ListWidgets.hpp"
#include "game/ui/ChangeSkinUI.hpp"
#include "game/ui/ChapterUI.hpp"
#include "game/ui/LevelSelectPopup.hpp"
#include "game/ui/LevelUI.hpp"
#include "game/ui/SkinUI.hpp"
#include "game/ui/Star.hpp"
#include "platform/templates/ComponentRegistry.hpp"

namespace Lurkwood::UI {

void RegisterListComponents() {
    Vantoril::UI::RegisterListWidgets();
    // The string is the name a template refers to the type by, so changing one here means changing
    // the templates too.
    Platform::ComponentRegistry::Register<LevelSelectPopup>("LevelSelectPopup");
    Platform::ComponentRegistry::Register<ChapterUI>("ChapterUI");
    Platform::ComponentRegistry::Register<LevelUI>("LevelUI");
    Platform::ComponentRegistry::Register<Star>("Star");
    Platform::ComponentRegistry::Register<ChangeSkinUI>("ChangeSkinUI");
    Platform::ComponentRegistry::Register<SkinUI>("SkinUI");
}

}  // namespace Lurkwood::UI
