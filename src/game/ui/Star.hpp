#pragma once
// The small star the countdown bar, the win popup and the level buttons
// share: lit or dark, with an optional tick for a star earned in an earlier
// play. Lighting or darkening it may punch its scale.
//
// Authored fields: "enableImage", "disableImage" (nodes), "checkImage"
// (optional node).
#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
class GameObject;
}  // namespace Platform

namespace Lurkwood::UI {

class Star final : public Platform::Component {
public:
    Platform::GameObject* enableImage = nullptr;
    Platform::GameObject* disableImage = nullptr;
    Platform::GameObject* checkImage = nullptr;

    void Read(Platform::FieldReader& fields);

    void Set(bool on, bool check, bool animated);
    bool Activated() const;
};

}  // namespace Lurkwood::UI
