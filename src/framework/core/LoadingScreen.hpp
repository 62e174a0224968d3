#pragma once
// The full-screen layer shown while a scene loads, with its bar. It lives for
// the whole run. A load holds the new scene back until the bar has run for
// at least the minimum time of real time, the scene is ready, and, at
// launch, the launch condition holds; the new scene's start-up then calls
// OnLoadingFinished.
//
// Its state is what a renderer draws: Shown() and the bar's Progress().
//
// Authored fields: "canvas" (a child object, switched on while loading; may be
// absent, the state is kept all the same).
#include <functional>
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/time/Routine.hpp"

namespace Platform {
class FieldReader;
class GameObject;
}  // namespace Platform

namespace Vantoril::UI {

class LoadingScreen final : public Platform::Component {
public:
    static constexpr float kHeldBackProgress = 0.9f;

    Platform::GameObject* canvas = nullptr;

    void Read(Platform::FieldReader& fields);

    // Makes the loading screen survive scene changes.
    void Initialize();
    // Starts loading `sceneName` behind the screen. A request while a load
    // is in progress is ignored. `launchCondition` may be empty.
    void LoadScene(const std::string& sceneName, float minLoadTime,
                   std::function<bool()> launchCondition = {});
    void OnLoadingFinished();

    // True from the start of a load until OnLoadingFinished.
    bool Loading() const { return loading; }
    // The bar, 0 to 1.
    float Progress() const { return progress; }
    bool Shown() const { return shown; }

private:
    Platform::Routine LoadSceneRoutine(std::string sceneName, float minLoadTime,
                                       std::function<bool()> launchCondition);
    void SetShown(bool shown);

    bool loading = false;
    bool shown = false;
    float progress = 0;
};

}  // namespace Vantoril::UI
