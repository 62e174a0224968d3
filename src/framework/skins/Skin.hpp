#pragma once
// One skin's model under a character. Authored: the id of the skin it shows
// ("data"), the aim point it moves every frame ("target") and the offset of
// the aim point from the node it follows. The selector binds the id to the
// skin record and sets the followed node.
#include <string>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Vantoril::SkinSystem {

class SkinData;
class SkinDataManager;

class Skin : public Platform::Component {
public:
    void Read(Platform::FieldReader& fields);

    void Initialize() {}
    // Null until bound, or when the authored id names no skin.
    const SkinData* Data() const { return data; }
    const std::string& DataId() const { return dataId; }
    // Finds the record of the authored id; an unknown id is logged.
    void Bind(const SkinDataManager& manager);
    // Makes this a model of `skin`, as if its id had been authored.
    void SetData(const SkinData* skin);

    void Toggle(bool on);
    void SetTarget(Platform::GameObject* followed, const Platform::Vector3& offsetFromIt);

    Platform::GameObject* Target() const { return target; }
    Platform::GameObject* LookAtTarget() const { return lookAtTarget.Get(); }
    const Platform::Vector3& Offset() const { return offset; }

    void Update() override;

private:
    std::string dataId;
    const SkinData* data = nullptr;
    Platform::GameObject* target = nullptr;
    Platform::Ref<Platform::GameObject> lookAtTarget;
    Platform::Vector3 offset{0, 0, 0};
};

// Makes Skin and SkinSelector known to templates; call once at start-up.
void RegisterSkinComponents();

}  // namespace Vantoril::SkinSystem
