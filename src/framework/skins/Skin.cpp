/*
 * Ties a scene object to a skin record and keeps a target object at an offset from a followed one.
 * Read takes the skin id from a template, Bind looks it up in the manager, and SetTarget chooses
 * whom Update follows.
 */
#include "framework/skins/Skin.hpp"

#include "framework/debug/Vantlog.hpp"
#include "framework/skins/SkinDataManager.hpp"
#include "framework/skins/SkinSelector.hpp"
#include "platform/templates/ComponentRegistry.hpp"

namespace Vantoril::SkinSystem {

// Character templates place their models by these names.
void RegisterSkinComponents() {
    Platform::ComponentRegistry::Register<Skin>("Skin");
    Platform::ComponentRegistry::Register<SkinSelector>("SkinSelector");
}

void Skin::Read(Platform::FieldReader& fields) {
    fields.Required("data", dataId);
    fields.Reference("target", target);
    fields.Field("offset", offset);
    // Required accepts an empty text, so that case is refused separately.
    if (dataId.empty()) fields.Fail("data", "must name a skin id");
}

void Skin::Bind(const SkinDataManager& manager) {
    data = manager.Find(dataId);
    // The id survives a failed lookup, while data is null.
    if (!data) DebugUtils::Vantlog::LogError(Describe() + " shows the unknown skin " + dataId);
}

void Skin::SetData(const SkinData* skin) {
    data = skin;
    // Keeps the id in step with the record; null clears both.
    dataId = skin ? skin->ID() : std::string();
}

void Skin::Toggle(bool on) {
    gameObject().SetActive(on);
}

void Skin::SetTarget(Platform::GameObject* followed, const Platform::Vector3& offsetFromIt) {
    lookAtTarget = followed;
    offset = offsetFromIt;
}

void Skin::Update() {
    // Asked for anew on each update; without a target or a followed object nothing moves.
    Platform::GameObject* followed = lookAtTarget.Get();
    if (!target || !followed) return;
    target->transform().SetPosition(followed->transform().Position() + offset);
}

}  // namespace Vantoril::SkinSystem
