/*
 * Switches a placeholder's whole scene object on or off through one call.
 */
#include "game/views/LadderPlaceHolder.hpp"

#include "platform/scene/GameObject.hpp"

namespace Lurkwood::Views {

void LadderPlaceHolder::Show(bool shown) {
    gameObject().SetActive(shown);
}

}  // namespace Lurkwood::Views
