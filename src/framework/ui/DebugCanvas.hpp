#pragma once
// The development panel (end the level with a chosen result, switch the
// camera, unlock everything, add stars). The shipped game carries none: the
// panel destroys its own object the moment it is created, before any of its
// buttons can be reached.
//
// Authored field: "panel" (the node holding the buttons).
#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
class GameObject;
}  // namespace Platform

namespace Vantoril::UI {

class DebugCanvas final : public Platform::Component {
public:
    Platform::GameObject* panel = nullptr;

    void Read(Platform::FieldReader& fields);
    void Awake() override;
};

}  // namespace Vantoril::UI
