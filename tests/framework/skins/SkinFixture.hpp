#pragma once
// Skin tests: the three-skin list built in code (normal is the default,
// mirel the featured one, ranger a third), initialised and registered, with a
// catalogue registered so unlock reports can name the level being played.
#include <memory>
#include <vector>

#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/ProgressionFixture.hpp"
#include "framework/skins/SkinDataManager.hpp"

namespace Testing {

class SkinTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        catalogue = MakeCatalogue({{0, 3}});
        catalogue->Initialize();
        Vantoril::GameCore::ServiceLocator::Register<Vantoril::LevelSystem::LevelManager>(
            catalogue.get());
        std::vector<std::unique_ptr<Vantoril::SkinSystem::SkinData>> skins;
        skins.push_back(MakeSkin("normal", "Normal", true));
        skins.push_back(MakeSkin("mirel", "Mirel", false));
        skins.push_back(MakeSkin("ranger", "Ranger", false));
        manager = std::make_unique<Vantoril::SkinSystem::SkinDataManager>(std::move(skins));
        manager->Initialize();
        Vantoril::GameCore::ServiceLocator::Register<Vantoril::SkinSystem::SkinDataManager>(
            manager.get());
    }
    void TearDown() override {
        // Scene objects go first, as they do at the end of a run.
        engine.reset();
        manager.reset();
        ProgressionTest::TearDown();
    }

    static std::unique_ptr<Vantoril::SkinSystem::SkinData> MakeSkin(const char* id,
                                                                    const char* name,
                                                                    bool isDefault) {
        Vantoril::SkinSystem::SkinData::Authored authored;
        authored.id = id;
        authored.name = name;
        authored.isDefault = isDefault;
        authored.icon = std::string("icons/skin_") + id;
        return std::make_unique<Vantoril::SkinSystem::SkinData>(std::move(authored));
    }
    Vantoril::SkinSystem::SkinData& Normal() { return *manager->Skins()[0]; }
    Vantoril::SkinSystem::SkinData& Mirel() { return *manager->Skins()[1]; }
    Vantoril::SkinSystem::SkinData& Ranger() { return *manager->Skins()[2]; }

    std::unique_ptr<Vantoril::LevelSystem::LevelManager> catalogue;
    std::unique_ptr<Vantoril::SkinSystem::SkinDataManager> manager;
};

}  // namespace Testing
