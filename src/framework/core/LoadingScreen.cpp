#include "framework/core/LoadingScreen.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/scene/Engine.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"

namespace Vantoril::UI {

void LoadingScreen::Read(Platform::FieldReader& fields) {
    fields.Reference("canvas", canvas);
}

void LoadingScreen::Initialize() {
    Platform::DontDestroyOnLoad(&gameObject());
}

void LoadingScreen::LoadScene(const std::string& sceneName, float minLoadTime,
                              std::function<bool()> launchCondition) {
    StartRoutine(LoadSceneRoutine(sceneName, minLoadTime, std::move(launchCondition)));
}

Platform::Routine LoadingScreen::LoadSceneRoutine(std::string sceneName, float minLoadTime,
                                                  std::function<bool()> launchCondition) {
    if (loading) co_return;
    loading = true;
    SetShown(true);
    const std::shared_ptr<Platform::AsyncOperation> load =
        Platform::Engine::Get().Scenes().LoadSceneAsync(sceneName);
    if (!load) {
        // The scene manager has said why; the screen must not stay up for it.
        loading = false;
        SetShown(false);
        co_return;
    }
    load->allowSceneActivation = false;
    // The bar is driven by the slower of the two, so a fast load still shows
    // it filling over the minimum time and a slow one follows the load.
    const float shortest = std::max(minLoadTime, 1e-6f);
    float t = 0;
    while (t < minLoadTime || load->Progress() < kHeldBackProgress) {
        t += Platform::Time::UnscaledDeltaTime();
        progress = std::min(t / shortest, load->Progress() / kHeldBackProgress);
        co_await Platform::NextFrame{};
    }
    // The frame that ends the wait shows it: a load that jumped to its held
    // back 0.9 would otherwise leave the bar short of full.
    progress = std::min(t / shortest, load->Progress() / kHeldBackProgress);
    if (launchCondition) co_await Platform::WaitUntil{launchCondition};
    load->allowSceneActivation = true;
}

void LoadingScreen::OnLoadingFinished() {
    loading = false;
    SetShown(false);
}

void LoadingScreen::SetShown(bool shown) {
    this->shown = shown;
    if (canvas) canvas->SetActive(shown);
}

}  // namespace Vantoril::UI
