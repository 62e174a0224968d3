#pragma once
// A spot by a climbable wall where a ladder can stand: its position and
// rotation are the pose of a set-up ladder (facing the wall), and its scene
// object holds the navigation input of a set-up ladder's way up. The level
// hides every placeholder at initialisation; the pursuers' search shows one
// for a moment to test whether a ladder there would lead to the player.
#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
}

namespace Lurkwood::Views {

class LadderPlaceHolder final : public Platform::Component {
public:
    void Read(Platform::FieldReader&) {}
    void Show(bool shown);
};

}  // namespace Lurkwood::Views
