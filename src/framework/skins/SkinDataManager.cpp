/*
 * Owns the skin records and turns a skin's OnSelected into a stored and announced choice.
 * Initialize has to run before selections take effect, since it subscribes Apply to each skin and
 * sets the back pointer that IsCurrent needs. The current skin is not cached: each query reads the
 * stored id and looks it up in the list.
 */
#include "framework/skins/SkinDataManager.hpp"

#include "framework/data/GameData.hpp"

namespace Vantoril::SkinSystem {

using DataStorage::GameData;
using DataStorage::GameDataKeys;
using SkinListener = Platform::Listener<SkinSystem::SkinData&>;

SkinDataManager::SkinDataManager(std::vector<std::unique_ptr<SkinSystem::SkinData>> skinData)
    : ownedSkins(std::move(skinData)) {
    for (const auto& skin : ownedSkins) skins.push_back(skin.get());
}

SkinDataManager::~SkinDataManager() {
    // A subscriber may have the token locked at this moment, so expiry alone would not tell it
    // that the manager is gone.
    token->alive = false;
}

SkinSystem::SkinData* SkinDataManager::Find(std::string_view id) const {
    for (SkinSystem::SkinData* skin : skins)
        if (skin->ID() == id) return skin;
    return nullptr;
}

void SkinDataManager::Initialize() {
    const SkinListener apply(this, &SkinDataManager::Apply);
    for (SkinSystem::SkinData* skin : skins) {
        skin->SetSkinDataManager(this);
        // A second Initialize must not apply every selection twice.
        skin->OnSelected -= apply;
        skin->OnSelected += apply;
    }
}

std::string SkinDataManager::CurrentSkinDataId() const {
    std::string fallback;
    for (const SkinSystem::SkinData* skin : skins)
        if (skin->IsDefault()) {
            fallback = skin->ID();
            break;
        }
    return GameData::Get<std::string>(GameDataKeys::CurrentSkin, fallback);
}

SkinSystem::SkinData* SkinDataManager::CurrentSkinData() const {
    return Find(CurrentSkinDataId());
}

void SkinDataManager::Apply(SkinSystem::SkinData& skin) {
    if (!skin.Unlocked()) return;
    if (skin.ID() == CurrentSkinDataId()) return;
    // Stored before the event is raised, so a listener that asks for CurrentSkinData already gets
    // the new skin.
    GameData::Set(std::string(GameDataKeys::CurrentSkin), skin.ID());
    GameData::Save();
    OnSkinChanged.Raise(skin);
}

}  // namespace Vantoril::SkinSystem
