/*
 * Brings the current level into play and takes it down again, with the service registry as the
 * shared state between the two. Start-up registers itself first, then builds the level, then the
 * in-level interface, and tells the loading screen last, when both are in place. A level that
 * cannot be built stops the start with an exception, while a missing interface is merely logged.
 * Teardown cleans up the level before the interface and removes the start-up's own entry at the
 * end.
 */
#include "game/views/GameStartUp.hpp"

#include <stdexcept>
#include "framework/core/LoadingScreen.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/data/GameData.hpp"
#include "framework/debug/Vantlog.hpp"
#include "framework/levels/LevelManager.hpp"
#include "game/ui/UIController.hpp"
#include "game/views/ILevel.hpp"
#include "game/views/Level.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/templates/ComponentRegistry.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"

namespace Lurkwood::Views {

using Vantoril::GameCore::ServiceLocator;

void GameStartUp::Initialize() {
    ServiceLocator::Register<GameStartUp>(this);
    LoadLevel();
    LoadUI();
    if (auto* loadingScreen = ServiceLocator::TryGet<Vantoril::UI::LoadingScreen>())
        loadingScreen->OnLoadingFinished();
}

void GameStartUp::LoadLevel() {
    auto* catalogue = ServiceLocator::Get<Vantoril::LevelSystem::LevelManager>();
    auto* templates = ServiceLocator::Get<Platform::TemplateLibrary>();
    Vantoril::LevelSystem::LevelData* record = catalogue->CurrentLevel();
    // An empty catalogue has said so already; the hook's failure line names this one.
    if (!record) throw std::runtime_error("the catalogue has no current level to play");
    Platform::GameObject* copy =
        Platform::Instantiate(*templates->Load(record->LevelTemplate()), &gameObject());
    copy->SetActive(true);
    // A Level need not be an ILevel, so the cast decides. A null component casts to null, so the
    // one test below covers both cases.
    auto* level = copy->GetComponent<Level>();
    auto* playable = dynamic_cast<ILevel*>(level);
    if (!playable) {
        // Removed at once, so the exception leaves no unusable level behind in the scene.
        Platform::DestroyImmediate(copy);
        throw std::runtime_error("the root of level template '" + record->LevelTemplate() +
                                 "' has no level component (a Level that is an ILevel)");
    }
    // The record goes in before Initialize, so the level can read it there. Registration comes
    // after, so code running inside Initialize cannot yet find this level as ILevel.
    level->levelData = record;
    playable->SetLevelData(record);
    playable->Initialize();
    ServiceLocator::Register<ILevel>(playable);
    Vantoril::DebugUtils::Vantlog::Log("Level " + record->Id() + " opened");
}

void GameStartUp::LoadUI() {
    auto* ui = gameObject().GetComponentInChildren<UI::UIController>(true);
    if (!ui) {
        // A level without the in-level controls (a test level) still plays.
        Vantoril::DebugUtils::Vantlog::LogError("No UIController in the game scene!!!");
        return;
    }
    ui->Initialize();
    ServiceLocator::Register<UI::UIController>(ui);
}

void GameStartUp::Cleanup() {
    if (auto* level = ServiceLocator::Get<ILevel>()) level->CleanUp();
    ServiceLocator::Unregister<ILevel>();
    // LoadUI registers nothing when it finds no controller, so this entry is tested first, unlike
    // the level's.
    if (ServiceLocator::IsRegistered<UI::UIController>()) {
        ServiceLocator::Get<UI::UIController>()->CleanUp();
        ServiceLocator::Unregister<UI::UIController>();
    }
    ServiceLocator::Unregister<GameStartUp>();
}

void GameStartUp::Reload() {
    // The registry must let go of this scene's objects before the next copy of the scene registers
    // its own.
    Cleanup();
    ServiceLocator::Get<Vantoril::UI::LoadingScreen>()->LoadScene(kGameScene, kReloadMinLoadTime);
}

void GameStartUp::OnApplicationPause(bool paused) {
    if (!paused) return;
    // The system may end a paused application without another word: the
    // save is on the disk before the pause returns.
    Vantoril::DataStorage::GameData::Save();
    Vantoril::DataStorage::GameData::Flush();
}

void RegisterGameStartUp() {
    Platform::ComponentRegistry::Register<GameStartUp>("GameStartUp");
}

}  // namespace Lurkwood::Views
