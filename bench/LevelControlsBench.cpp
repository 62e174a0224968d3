// CPU cost of one frame of the shipped in-level controls while the countdown
// runs: the bar and its star marks follow the timer, the engine's frame (the
// interface's input phase with its layout and hit test, the controls'
// update), then the draw list and the triangles the renderer takes.
//   lurkwood_bench --benchmark_filter=LevelControls --benchmark_repetitions=10
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/core/ServiceLocator.hpp"
#include "framework/core/Timer.hpp"
#include "framework/levels/LevelData.hpp"
#include "game/GameComponents.hpp"
#include "game/ui/LevelControls.hpp"
#include "game/ui/MainPopup.hpp"
#include "game/ui/PopupController.hpp"
#include "game/views/ILevel.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiMesh.hpp"
#include "platform/ui/UiSystem.hpp"

namespace {

using Vantoril::GameCore::Timer;
using Vantoril::LevelSystem::LevelData;

// A stand-still level: the state is PlayerPhase whatever happens and the start, end and force
// calls do nothing, so only the timer changes between frames. It does not own the record, which
// must outlive it.
class BenchLevel final : public Lurkwood::Views::ILevel {
public:
    // The timer is built once from the record's time with an empty callback, so running out ends
    // nothing. SetLevelData swaps the record but leaves this timer as it was.
    explicit BenchLevel(LevelData* record)
        : record(record), timer(std::make_unique<Timer>(record->Time(), [] {})) {}
    void Initialize() override {}
    void CleanUp() override {}
    LevelData* GetLevelData() const override { return record; }
    void SetLevelData(LevelData* data) override { record = data; }
    Timer* PlayerTimer() const override { return timer.get(); }
    float StartTime() const override { return 0; }
    Lurkwood::Views::GameState State() const override {
        return Lurkwood::Views::GameState::PlayerPhase;
    }
    void ForceTimeUp() override {}
    void OnGameEnd(bool) override {}
    void ForceWin(int) override {}
    void ForceLose() override {}

    LevelData* record;
    std::unique_ptr<Timer> timer;
};

// The star marks sit at 25, 15 and 5 of a 30 second countdown, so one round of the timer passes
// all three.
LevelData::Authored Record() {
    LevelData::Authored authored;
    authored.id = "1-02";
    authored.levelTemplate = "levels/Level_1_02";
    authored.time = 30;
    authored.threeStar = 25;
    authored.twoStar = 15;
    authored.oneStar = 5;
    return authored;
}

// Member order matters: the level points at the record and the interface is built on the engine,
// so each is declared after what it needs and destroyed before it.
struct ControlsScreen {
    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();
    std::unique_ptr<Platform::UiSystem> ui;
    LevelData record{Record()};
    BenchLevel level{&record};
    Lurkwood::UI::LevelControls controls;
    Lurkwood::UI::PopupController* stack = nullptr;
    Platform::UiMesh mesh;

    ControlsScreen() {
        Platform::Log::SetConsoleEnabled(false);
        Platform::Screen::SetSize(1280, 720);
        ui = std::make_unique<Platform::UiSystem>(*engine);
        Lurkwood::RegisterGameComponents();
        Vantoril::GameCore::ServiceLocator::Register<Lurkwood::Views::ILevel>(&level);
        Platform::TemplateLibrary library(LURKWOOD_ASSET_DIR);
        Platform::GameObject* root = engine->CreateGameObject("Screens");
        auto* canvas = root->AddComponent<Platform::Canvas>();
        canvas->referenceResolution = {1280, 720};
        canvas->matchWidthOrHeight = 0.5f;
        stack = root->AddComponent<Lurkwood::UI::PopupController>();
        // Holds the controller back until the popup hangs under the root and is bound to the level
        // and controls; Initialize is then called by hand below.
        stack->manualInitialize = true;
        Platform::Instantiate(*library.Load("prefabs/ui/main_popup"), root);
        controls.Initialize(level);
        root->GetComponentInChildren<Lurkwood::UI::MainPopup>(true)->Bind(level, controls);
        stack->Initialize();
        stack->Show<Lurkwood::UI::MainPopup>(false);
        level.OnGameStartEvent.Raise();  // Done shows, the skin row goes
        // Half a second of frames at 60 a second, run here so that they stay out of the timed
        // loop.
        for (int i = 0; i < 30; ++i) engine->Step(1.0f / 60);
        ui->BuildDrawList();  // rasterise every glyph once
    }
    // The body runs before any member is destroyed, so the controller, which the engine's object
    // holds, is still there to clean up, and the locator drops its raw pointer to the level while
    // the level still exists.
    ~ControlsScreen() {
        stack->CleanUp();
        controls.CleanUp();
        Vantoril::GameCore::ServiceLocator::Unregister<Lurkwood::Views::ILevel>();
        Platform::Screen::Reset();
    }
};

// The screen is built once, outside the loop, so loading and setup are not timed. At 0.05 a frame,
// a 30 second countdown takes about 600 frames, with the marks passed near frames 100, 300 and
// 500.
void BM_LevelControlsFrame(benchmark::State& state) {
    ControlsScreen screen;
    Timer& timer = *screen.level.timer;
    std::size_t triangles = 0;
    for (auto _ : state) {
        // Round and round the countdown, so the marks go dark and light again.
        timer.Remaining = timer.Remaining <= 0 ? timer.Duration : timer.Remaining - 0.05f;
        // Remaining is written directly, so the event is raised by hand, before the step, for that
        // same frame to show the new value.
        timer.OnChanged.Raise(timer);
        screen.engine->Step(1.0f / 60);
        Platform::BuildUiMesh(screen.ui->BuildDrawList(), screen.mesh);
        // Three indices make a triangle. The value is overwritten each time, so the counter
        // reports the last frame and not an average.
        triangles = screen.mesh.indices.size() / 3;
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_LevelControlsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
