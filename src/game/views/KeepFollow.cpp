#include "game/views/KeepFollow.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Lurkwood::Views {

void KeepFollow::Awake() {
    if (authoredTarget) target = authoredTarget;
}

// Late, so the target has made this frame's move whatever the update order.
void KeepFollow::LateUpdate() {
    if (Platform::GameObject* followed = target.Get())
        transform().SetPosition(followed->transform().Position() + offset);
}

void KeepFollow::Read(Platform::FieldReader& fields) {
    fields.Reference("target", authoredTarget);
    fields.Field("offset", offset);
}

}  // namespace Lurkwood::Views
