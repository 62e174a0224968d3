// CPU cost of one interface frame over a scrolled list of 100 rows, each a
// rounded button with a label, a number and three stars, like the level list:
// the layout pass, a hit test per frame and the draw list.
//   lurkwood_bench --benchmark_filter=Ui --benchmark_repetitions=10
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

using namespace Platform;

namespace {

// Places a new child under `parent` by anchors, offset and size delta. The returned pointer is a
// plain one that callers use to add the remaining components to the same object.
RectTransform* Rect(Engine& engine, const char* name, GameObject* parent, Vector2 anchorMin,
                    Vector2 anchorMax, Vector2 position, Vector2 size) {
    GameObject* o = engine.CreateGameObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

// The engine is declared before `ui`, which is built on a reference to it. Members are destroyed
// in reverse order, so the UI system goes first and never outlives its engine.
struct ListScreen {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::unique_ptr<UiSystem> ui;
    ScrollRect* scroll = nullptr;

    explicit ListScreen(int rows) {
        Log::SetConsoleEnabled(false);
        // The screen size is shared state outside this object, which is why the destructor resets
        // it. It is set before the UI system is built and the first step runs.
        Screen::SetSize(1080, 2340);
        ui = std::make_unique<UiSystem>(*engine);
        GameObject* root = engine->CreateGameObject("LevelList");
        root->AddComponent<Canvas>()->referenceResolution = {1080, 1920};
        RectTransform* view = Rect(*engine, "View", root, {0, 0}, {1, 1}, {0, 0}, {-80, -400});
        view->gameObject().AddComponent<RectMask>();
        view->gameObject().AddComponent<Image>()->SetColor({0, 0, 0, 0.3f});
        RectTransform* content =
            Rect(*engine, "Content", &view->gameObject(), {0, 1}, {1, 1}, {0, 0}, {0, 0});
        content->pivot = {0.5f, 1};
        auto* layout = content->gameObject().AddComponent<VerticalLayoutGroup>();
        layout->spacing = 12;
        // The content rectangle is created with a height delta of 0 and relies on this to grow
        // with its rows. A hundred rows of 140 with 99 gaps of 12 come to 15188.
        layout->fitHeight = true;
        for (int i = 0; i < rows; ++i) {
            RectTransform* row =
                Rect(*engine, "Row", &content->gameObject(), {0, 1}, {1, 1}, {0, 0}, {-40, 140});
            auto* bg = row->gameObject().AddComponent<Image>();
            bg->SetSprite("rounded");
            bg->type = ImageType::Sliced;
            row->gameObject().AddComponent<Button>();
            GameObject* r = &row->gameObject();
            auto* title = Rect(*engine, "Title", r, {0, 0}, {0.6f, 1}, {20, 0}, {0, 0})
                              ->gameObject()
                              .AddComponent<Text>();
            // Ten rows share a chapter number: rows 0 to 9 read 1, row 10 reads 2.
            title->SetText("章节 " + std::to_string(i / 10 + 1) + " Level");
            title->alignment = TextAnchor::MiddleLeft;
            auto* number =
                Rect(*engine, "Number", r, {0.6f, 0.5f}, {0.6f, 0.5f}, {60, 0}, {100, 100})
                    ->gameObject()
                    .AddComponent<Text>();
            number->SetText(std::to_string(i + 1));
            // The stars sit at -150, -100 and -50 from the right edge. The filled count cycles
            // with the row: row 0 has none, row 3 all three, row 4 none again, so both sprites
            // appear in the list.
            for (int s = 0; s < 3; ++s)
                Rect(*engine, "Star", r, {1, 0.5f}, {1, 0.5f}, {-150.0f + 50 * s, 0}, {44, 44})
                    ->gameObject()
                    .AddComponent<Image>()
                    ->SetSprite(s < i % 4 ? "star" : "star_outline");
        }
        scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->viewport = view;
        engine->Step(1.0f / 60);
        ui->BuildDrawList();  // rasterise every glyph once
        // Set only after a full step, because a halfway position depends on the content height
        // that the layout works out.
        scroll->SetVerticalNormalizedPosition(0.5f);
    }
    ~ListScreen() { Screen::Reset(); }
};

// The screen is built before the timed loop, so creating objects and the first glyph pass are not
// measured.
void BM_UiListFrame(benchmark::State& state) {
    ListScreen screen(static_cast<int>(state.range(0)));
    std::size_t quads = 0;
    float y = 600;
    for (auto _ : state) {
        screen.ui->Refresh();
        benchmark::DoNotOptimize(screen.ui->Raycast({540, y}));
        // Overwritten on each pass, so the counter reports the last frame's quads, not a sum.
        quads = screen.ui->BuildDrawList().quads.size();
        // Moves the hit point down the middle of the 1080 wide screen, from 600 in steps of 7 up
        // to 1804, then back to 600, so the hit test does not repeat one spot.
        y = y > 1800 ? 600 : y + 7;
    }
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_UiListFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same with the engine's frame around it (the controls' tint updates,
// the scroll view's glide) and the input phase's own refresh.
void BM_UiListEngineFrame(benchmark::State& state) {
    ListScreen screen(100);
    screen.scroll->SetVelocity({0, 400});
    for (auto _ : state) {
        screen.engine->Step(1.0f / 60);
        benchmark::DoNotOptimize(screen.ui->BuildDrawList().quads.size());
        // Only a velocity of exactly zero triggers a new push; a glide that is still slowing down
        // is left alone.
        if (screen.scroll->Velocity().y == 0) screen.scroll->SetVelocity({0, -400});
    }
}
BENCHMARK(BM_UiListEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
