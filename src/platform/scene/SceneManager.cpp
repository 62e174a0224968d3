/*
 * Replaces the active scene with a registered one, either at once or through a background load
 * that Update carries forward frame by frame. Both ways get the source's prepared data and end in
 * Activate, which destroys the old roots and builds the new scene. LoadSceneAsync,
 * ActivatesNextFrame and Update share the single pending operation; LoadScene neither reads nor
 * clears it. The persistent scene takes no part in a swap.
 */
#include "platform/scene/SceneManager.hpp"

#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"

namespace Platform {

SceneManager::SceneManager(Engine& engine)
    : engine(engine),
      active(std::make_unique<Scene>("Untitled")),
      persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
    if (pending && pending->preparing.valid()) pending->preparing.wait();
}

void SceneManager::Register(const std::string& name, SceneSource source) {
    sources[name] = std::move(source);
}

bool SceneManager::Has(const std::string& name) const {
    return sources.contains(name);
}

bool SceneManager::LoadScene(const std::string& name) {
    const auto it = sources.find(name);
    if (it == sources.end()) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    std::shared_ptr<void> prepared;
    try {
        // Runs on the caller's thread, before anything of the old scene is touched, so a throw
        // here leaves that scene as it was.
        if (it->second.prepare) prepared = it->second.prepare();
    } catch (const std::exception& e) {
        Log::Error("Scene '" + name + "' failed to load: " + e.what());
        return false;
    }
    Activate(name, it->second, prepared);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    const auto it = sources.find(name);
    if (it == sources.end()) {
        Log::Error("Scene '" + name + "' is not registered");
        return nullptr;
    }
    if (pending) {
        Log::Error("Scene '" + name + "' requested while '" + pending->sceneName +
                   "' is still loading");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (it->second.prepare) {
        std::shared_ptr<void> ready =
            it->second.alreadyPrepared ? it->second.alreadyPrepared() : nullptr;
        if (ready) {
            // A promise that is already fulfilled gives a ready future, so Update treats this load
            // like one from a worker.
            std::promise<std::shared_ptr<void>> handedOver;
            handedOver.set_value(std::move(ready));
            op->preparing = handedOver.get_future();
        } else {
            op->preparing = std::async(std::launch::async, it->second.prepare);
        }
    }
    pending = op;
    return op;
}

bool SceneManager::ActivatesNextFrame() const {
    if (!pending || !pending->allowSceneActivation) return false;
    if (pending->isPrepared || !pending->preparing.valid()) return true;
    // The lookup cannot miss: LoadSceneAsync checked the name, and nothing here erases from the
    // map.
    const auto& source = sources.find(pending->sceneName)->second;
    return !source.preparedFraction ||
           pending->preparing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void SceneManager::Update() {
    if (!pending) return;
    // This copy keeps the operation alive after pending is reset below.
    auto op = pending;
    if (!op->isPrepared) {
        const auto& source = sources.find(op->sceneName)->second;
        if (source.preparedFraction && op->preparing.valid() &&
            op->preparing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            // Half prepared reports 0.45; the clamp keeps a fraction outside 0 to 1 from passing
            // 0.9.
            op->progress = 0.9f * std::clamp(source.preparedFraction(), 0.0f, 1.0f);
            return;
        }
        // Waiting here, one frame after the request, keeps headless runs
        // reproducible while the parsing still overlaps the request's frame.
        try {
            // Blocks until the worker is done and rethrows what prepare threw. It also leaves the
            // future invalid, so it must run once; isPrepared guards that.
            if (op->preparing.valid()) op->prepared = op->preparing.get();
        } catch (const std::exception& e) {
            op->error = e.what();
            op->done = true;
            pending.reset();
            Log::Error("Scene '" + op->sceneName + "' failed to load: " + op->error);
            op->Completed.Raise();
            return;
        }
        op->isPrepared = true;
        op->progress = 0.9f;
    }
    if (!op->allowSceneActivation) return;
    // Cleared before Activate and Completed, so that a build or a handler can request the next
    // background load without being refused.
    pending.reset();
    const auto it = sources.find(op->sceneName);
    Activate(op->sceneName, it->second, op->prepared);
    op->prepared.reset();
    op->progress = 1.0f;
    op->done = true;
    op->Completed.Raise();
}

void SceneManager::Activate(const std::string& name, const SceneSource& source,
                            const std::shared_ptr<void>& prepared) {
    // RootObjects returns a separate list, so destroying a root cannot disturb this loop.
    for (GameObject* root : active->RootObjects()) engine.DestroyImmediate(root);
    // The old scene's objects are already dead; their memory goes with the
    // graveyard at the end of the frame.
    auto old = std::move(active);
    // Replaced before build runs, so code that build calls gets the new scene from ActiveScene.
    active = std::make_unique<Scene>(name);
    engine.RestartFixedStepPhase();
    if (source.build) {
        try {
            source.build(*active, prepared);
        } catch (const std::exception& e) {
            Log::Error("Scene '" + name + "' failed to build: " + e.what());
        }
    }
}

}  // namespace Platform
