#pragma once
// The skin list and the current choice, stored under "cur_skin" (the first
// default skin while nothing is stored). It owns its skin records and lives
// for the whole run; launch registers it in the service registry.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/skins/SkinData.hpp"
#include "platform/scene/Event.hpp"
#include "platform/scene/Object.hpp"

namespace Vantoril::SkinSystem {

class SkinDataManager {
public:
    explicit SkinDataManager(std::vector<std::unique_ptr<SkinSystem::SkinData>> skinData);
    ~SkinDataManager();
    SkinDataManager(const SkinDataManager&) = delete;
    SkinDataManager& operator=(const SkinDataManager&) = delete;

    // In display order.
    const std::vector<SkinSystem::SkinData*>& Skins() const { return skins; }
    SkinSystem::SkinData* Find(std::string_view id) const;

    // Links every skin to this manager and listens for their selection.
    void Initialize();
    // The skin whose id is stored as current; null when the stored id names
    // no skin (then no character shows a model).
    SkinSystem::SkinData* CurrentSkinData() const;

    Platform::Event<SkinSystem::SkinData&> OnSkinChanged;

    // Reads as dead once the manager is gone, for subscribers that may
    // outlive it.
    const std::shared_ptr<Platform::LifeToken>& Token() const { return token; }

private:
    std::string CurrentSkinDataId() const;
    void Apply(SkinSystem::SkinData& skin);

    std::vector<std::unique_ptr<SkinSystem::SkinData>> ownedSkins;
    std::vector<SkinSystem::SkinData*> skins;
    std::shared_ptr<Platform::LifeToken> token = std::make_shared<Platform::LifeToken>();
};

}  // namespace Vantoril::SkinSystem
