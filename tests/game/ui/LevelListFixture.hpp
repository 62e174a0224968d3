#pragma once
// The shipped level list (its templates from the assets) over a catalogue
// built in code, shaped like the game's: four chapters of six levels priced
// 0, 10, 15 and 15 stars. Advertisements come from a fake adapter that a
// test tells what to do; taps are real pointer presses through the
// interface, so whatever covers a button (the tutorial blocker) stops them.
#include <filesystem>
#include <memory>
#include <vector>

#include "framework/ads/Ads.hpp"
#include "framework/ads/FakeMediation.hpp"
#include "framework/core/MainThreadRunner.hpp"
#include "framework/core/Runner.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/ProgressionFixture.hpp"
#include "game/ui/ChapterUI.hpp"
#include "game/ui/LevelSelectPopup.hpp"
#include "game/ui/LevelUI.hpp"
#include "game/ui/ListComponents.hpp"
#include "game/ui/PopupController.hpp"
#include "game/ui/UIController.hpp"
#include "game/views/ILevel.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Testing {

// Only what the interface asks of the level being played.
class PlayedLevel final : public Lurkwood::Views::ILevel {
public:
    explicit PlayedLevel(Vantoril::LevelSystem::LevelData* record) : record(record) {}
    void Initialize() override {}
    void CleanUp() override {}
    Vantoril::LevelSystem::LevelData* GetLevelData() const override { return record; }
    void SetLevelData(Vantoril::LevelSystem::LevelData* data) override { record = data; }
    Vantoril::GameCore::Timer* PlayerTimer() const override { return nullptr; }
    float StartTime() const override { return 0; }
    Lurkwood::Views::GameState State() const override {
        return Lurkwood::Views::GameState::PlayerPhase;
    }
    void ForceTimeUp() override {}
    void OnGameEnd(bool) override {}
    void ForceWin(int) override {}
    void ForceLose() override {}

    Vantoril::LevelSystem::LevelData* record;
};

class LevelListTest : public ProgressionTest {
protected:
    using LevelSelectPopup = Lurkwood::UI::LevelSelectPopup;
    using ChapterUI = Lurkwood::UI::ChapterUI;
    using LevelUI = Lurkwood::UI::LevelUI;
    using ServiceLocator = Vantoril::GameCore::ServiceLocator;

    void SetUp() override {
        Platform::Screen::Reset();
        Platform::Screen::SetSize(1080, 1920);
        ProgressionTest::SetUp();
        Platform::RegisterUiComponents();
        Lurkwood::UI::RegisterUIControllerComponents();
        Lurkwood::UI::RegisterListComponents();
        auto adapter = std::make_unique<FakeMediation>();
        mediation = adapter.get();
        mediation->rewardedReady = true;
        Vantoril::AdsSystem::Ads::Reset(std::move(adapter));
        Vantoril::GameCore::Runner::Instance();
        Vantoril::GameCore::MainThreadRunner::Instance();
        Vantoril::AdsSystem::Ads::LoadAll(nullptr);
        ui = std::make_unique<Platform::UiSystem>(*engine);
        templates = std::make_unique<Platform::TemplateLibrary>(LURKWOOD_ASSET_DIR);
        ServiceLocator::Register<Platform::TemplateLibrary>(templates.get());
    }
    void TearDown() override {
        // Scene objects go first, as they do at the end of a run.
        ui.reset();
        engine.reset();
        Vantoril::AdsSystem::Ads::Reset();
        level.reset();
        catalogue.reset();
        ProgressionTest::TearDown();
        Platform::Screen::Reset();
    }

    // Starts over with an empty storage file, for the next case of a table.
    void NextCase() {
        TearDown();
        std::filesystem::remove_all(scratch.Path() / "data");
        SetUp();
    }

    // The catalogue, the level being played (a level of it, or none) and the
    // list on a popup stack of its own.
    void Build(
        const std::vector<ChapterShape>& shapes = {{0, 6, 0}, {0, 6, 10}, {0, 6, 15}, {0, 6, 15}},
        int playing = 0) {
        catalogue = MakeCatalogue(shapes);
        catalogue->Initialize();
        ServiceLocator::Register<Vantoril::LevelSystem::LevelManager>(catalogue.get());
        if (playing >= 0) {
            catalogue->SetCurrentLevel(catalogue->LevelData()[playing]);
            level = std::make_unique<PlayedLevel>(catalogue->CurrentLevel());
            ServiceLocator::Register<Lurkwood::Views::ILevel>(level.get());
        }
        Platform::GameObject* root = Create("Interface");
        auto* canvas = root->AddComponent<Platform::Canvas>();
        canvas->referenceResolution = {1080, 1920};
        controller = root->AddComponent<Lurkwood::UI::PopupController>();
        controller->manualInitialize = true;
        Platform::Instantiate(*templates->Load("prefabs/ui/level_select_popup"), root);
        controller->Initialize();
        popup = &controller->GetPopup<LevelSelectPopup>();
    }
    // Also the in-level root, so unlock effects can be counted.
    Lurkwood::UI::UIController* AddInterfaceRoot() {
        auto* root = Create("Hud")->AddComponent<Lurkwood::UI::UIController>();
        ServiceLocator::Register<Lurkwood::UI::UIController>(root);
        return root;
    }

    void Show(bool endOfChapter = false) {
        controller->Show<LevelSelectPopup>(false, Vantoril::UI::Popups::ShowAction::DoNothing,
                                           endOfChapter);
        StepFrames(2);
    }
    // Wins levels [first, last) of the flat list with `stars` each (the
    // total grows by what they add).
    void Win(int first, int last, int stars = 3) {
        for (int i = first; i < last; ++i) catalogue->LevelData()[i]->GainStar(stars);
    }

    ChapterUI& Block(int chapter) { return *popup->ChapterUIs()[chapter]; }
    LevelUI& Button(int chapter, int level) { return *Block(chapter).LevelUIs()[level]; }

    // A pointer press and release at the middle of a rectangle, as a player taps.
    void Tap(Platform::Component& target) {
        ui->Refresh();
        const Platform::Vector2 at =
            Platform::UiSystem::PressPoint(*target.GetComponent<Platform::RectTransform>());
        Platform::Input::PointerDown(1, at);
        StepFrames(1);
        Platform::Input::PointerUp(1, at);
        StepFrames(1);
    }
    // Scrolls the list so the element is in view.
    void Reveal(Platform::Component& target) {
        ui->Refresh();
        popup->SnapTo(target.transform().Position());
        StepFrames(1);
    }
    // What a pointer at the middle of the rectangle would reach.
    Platform::GameObject* HitAt(Platform::Component& target) {
        ui->Refresh();
        return ui->Raycast(
            Platform::UiSystem::PressPoint(*target.GetComponent<Platform::RectTransform>()));
    }
    // Runs the advertising facade's queued handlers.
    void RunAdHandlers() { StepFrames(6); }

    FakeMediation* mediation = nullptr;
    std::unique_ptr<Platform::UiSystem> ui;
    std::unique_ptr<Platform::TemplateLibrary> templates;
    std::unique_ptr<Vantoril::LevelSystem::LevelManager> catalogue;
    std::unique_ptr<PlayedLevel> level;
    Lurkwood::UI::PopupController* controller = nullptr;
    LevelSelectPopup* popup = nullptr;
};

}  // namespace Testing
