// The loading screen's bar and percentage follow the load, and a second load
// starts from an empty bar, not the full one the first left behind.
#include "framework/ui/LoadingBar.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/LoadingScreen.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSlider.hpp"
#include "support/EngineFixture.hpp"

namespace {

using Vantoril::UI::LoadingBar;
using Vantoril::UI::LoadingScreen;

// Runs a LoadingScreen and a LoadingBar together: the screen owns the progress, and the bar copies
// it to a slider and a text label as frames are stepped. SetUp registers a small scene to load and
// wires the fields, and the test then loads that scene twice on the same objects, so state left by
// the first load would show in the second.
class LoadingBarTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::SceneSource source;
        source.build = [](Platform::Scene& scene, const std::shared_ptr<void>&) {
            scene.AddRoot(std::make_unique<Platform::GameObject>("Game"));
        };
        engine->Scenes().Register("GameScene", source);
        auto* root = Create("LoadingScreen");
        auto* canvas = Create("Canvas", root);
        // With the canvas inactive, the bar gets its slider and label before it first becomes
        // active.
        canvas->SetActive(false);
        auto* bar = Create("Bar", canvas);
        slider = bar->AddComponent<Platform::UiSlider>();
        label = Create("Percent", canvas)->AddComponent<Platform::Text>();
        auto* loadingBar = bar->AddComponent<LoadingBar>();
        loadingBar->slider = slider;
        loadingBar->label = label;
        screen = root->AddComponent<LoadingScreen>();
        screen->canvas = canvas;
        screen->Initialize();
        StepFrames(1);
    }
    void StepUntilFull() {
        // The cap of 1000 frames turns a load that never completes into failed expectations rather
        // than an endless loop.
        for (int i = 0; i < 1000 && screen->Progress() < 1; ++i) StepFrames(1);
    }

    Platform::UiSlider* slider = nullptr;
    Platform::Text* label = nullptr;
    LoadingScreen* screen = nullptr;
};

TEST_F(LoadingBarTest, FollowsTheLoadAndStartsEmptyForTheNextOne) {
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load == 0 ? "first load" : "a reload after a full bar");
        screen->LoadScene("GameScene", 1.0f);
        // Read before a frame is stepped. On the second pass the slider stood at 1, so LoadScene
        // itself must have led to the reset.
        EXPECT_LT(slider->Value(), 0.05f) << "as the screen comes up";
        EXPECT_EQ(label->GetText(), "0%");
        // Half of the one second given to LoadScene, as whole frames; the tolerances below absorb
        // the truncation.
        StepFrames(static_cast<int>(0.5 / Testing::kFrame));
        EXPECT_NEAR(slider->Value(), screen->Progress(), 1e-6);
        EXPECT_NEAR(slider->Value(), 0.5f, 0.05f);
        const int percent = std::stoi(label->GetText());
        EXPECT_NEAR(percent, 50, 5);
        StepUntilFull();
        // The loop stops as soon as the screen reports 1, so one more frame lets the bar pick that
        // value up whichever of the two updates first.
        StepFrames(1);
        EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
        EXPECT_EQ(label->GetText(), "100%");
        // Ends this load so that the next pass can begin another.
        screen->OnLoadingFinished();
        StepFrames(1);
    }
}

}  // namespace
