// Every shipped skin dresses every character: the player and pursuer prefabs
// each carry a model of every skin record, in the colours that record gives
// that character.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/RecordFiles.hpp"
#include "framework/skins/SkinListLoader.hpp"
#include "framework/skins/SkinSelector.hpp"
#include "game/GameComponents.hpp"
#include "platform/render/FigureRenderer.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "support/EngineFixture.hpp"

namespace GameViewsTests {
namespace {

using Vantoril::GameCore::ServiceLocator;
using Vantoril::SkinSystem::FigureColors;
using Vantoril::SkinSystem::SkinDataManager;
using Vantoril::SkinSystem::SkinSelector;

// Loads the shipped skin records and offers them through the ServiceLocator, as the prefabs'
// components expect to find them.
class CharacterSkinsTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Lurkwood::RegisterGameComponents();
        skins = Vantoril::SkinSystem::SkinListLoader::Load(
            Vantoril::Records::RecordFiles(LURKWOOD_ASSET_DIR));
        skins->Initialize();
        // The locator is given a plain pointer; the fixture keeps ownership and has to unregister
        // it before freeing the manager.
        ServiceLocator::Register<SkinDataManager>(skins.get());
    }
    void TearDown() override {
        // The engine goes first, while the skin manager is still registered and alive for whatever
        // is torn down with it. Only then is the manager unregistered and freed.
        engine.reset();
        ServiceLocator::Unregister<SkinDataManager>();
        skins.reset();
    }

    std::unique_ptr<SkinDataManager> skins;
};

// All six colours have to match exactly; one differing part is enough to fail.
bool Wears(const Platform::FigureRenderer& figure, const FigureColors& colors) {
    return figure.skinColor == colors.skinColor && figure.topColor == colors.topColor &&
           figure.bottomColor == colors.bottomColor && figure.shoeColor == colors.shoeColor &&
           figure.hairColor == colors.hairColor && figure.accentColor == colors.accentColor;
}

TEST_F(CharacterSkinsTest, EverySkinRecordHasAModelOnEachCharacterInItsOwnColours) {
    // Guards against an empty or shortened list, with which the loops below would pass without
    // checking much.
    ASSERT_GE(skins->Skins().size(), 4u);
    Platform::TemplateLibrary library(LURKWOOD_ASSET_DIR);
    for (const std::string prefab : {"prefabs/player", "prefabs/pursuer"}) {
        SCOPED_TRACE(prefab);
        Platform::GameObject* character = Platform::Instantiate(*library.Load(prefab));
        auto* selector = character->GetComponentInChildren<SkinSelector>(true);
        ASSERT_NE(selector, nullptr);
        // None has to be ruled out here, because the choice below treats every wearer other than
        // Player as a pursuer.
        ASSERT_NE(selector->Colors(), SkinSelector::Wearer::None);
        selector->Initialize();
        for (const auto* skin : skins->Skins()) {
            SCOPED_TRACE(skin->ID());
            const auto& colors = selector->Colors() == SkinSelector::Wearer::Player
                                     ? skin->PlayerColors()
                                     : skin->PursuerColors();
            // Has to stop the test, since the colours are dereferenced below.
            ASSERT_TRUE(colors.has_value()) << "the record dresses no such character";
            int models = 0;
            // Models are matched by the record's address, so a model has to point at the manager's
            // own record, not at an equal copy.
            for (const auto* model : selector->Skins()) {
                if (model->Data() != skin) continue;
                ++models;
                const auto* figure = model->GetComponent<Platform::FigureRenderer>();
                ASSERT_NE(figure, nullptr) << "a model without a figure shows nothing";
                EXPECT_TRUE(Wears(*figure, *colors)) << "not in its record's colours";
            }
            // 0 means the character lacks this skin, 2 that two models claim the same record.
            EXPECT_EQ(models, 1);
        }
        // Pairs with Initialize() before the next prefab's selector takes its turn.
        selector->CleanUp();
    }
}

}  // namespace
}  // namespace GameViewsTests
