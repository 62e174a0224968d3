#pragma once
// The game's own pictures for the interface, drawn from shapes into the
// interface's atlas like the toolkit's: a chapter's picture in the level
// list ("icons/chapter_1" to "icons/chapter_4": a crate, a ladder, a key,
// the push zone's chevrons) and a figure for the skin buttons
// ("icons/skin_<id>" for the shipped skins), each tinted where it is drawn.
// Adding them again changes nothing.
namespace Platform {
class UiSprites;
}

namespace Lurkwood::UI {

void AddGameIcons(Platform::UiSprites& sprites);
// To the interface of the running engine, if it has one.
void AddGameIcons();

}  // namespace Lurkwood::UI
