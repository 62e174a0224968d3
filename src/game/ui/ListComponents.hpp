#pragma once
namespace Lurkwood::UI {

// Registers the level list and the skin buttons for templates, with the
// framework widgets they are made of: LevelSelectPopup, ChapterUI, LevelUI,
// Star, ChangeSkinUI, SkinUI, RippleButton, TutorialBlocker. Calling again
// is harmless.
void RegisterListComponents();

}  // namespace Lurkwood::UI
