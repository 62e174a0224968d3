#pragma once
// Keeps its object at a fixed offset from a target, after the frame's moves.
//
// Authored fields: "target" (an object), "offset".
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class FieldReader;
}

namespace Lurkwood::Views {

class KeepFollow final : public Platform::Component {
public:
    Platform::GameObject* Target() const { return target.Get(); }
    void SetTarget(Platform::GameObject* followed) { target = followed; }
    const Platform::Vector3& Offset() const { return offset; }
    void SetOffset(const Platform::Vector3& value) { offset = value; }

    void Awake() override;
    void LateUpdate() override;

    void Read(Platform::FieldReader& fields);

private:
    Platform::GameObject* authoredTarget = nullptr;  // bound by the template loader
    Platform::Ref<Platform::GameObject> target;
    Platform::Vector3 offset{0, 0, 0};
};

}  // namespace Lurkwood::Views
