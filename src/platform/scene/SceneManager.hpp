#pragma once
// Named scenes and their loading. A scene source has two halves: `prepare`
// runs on a worker thread (reading and parsing files), `build` runs on the
// main thread and fills the new scene. A background load prepares while the
// current frame goes on; from the next frame it waits, held back, until
// activation is allowed, then swaps the scenes at the start of a frame.
// Objects kept with DontDestroyOnLoad live in a scene of their own and stay.
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "platform/scene/Event.hpp"
#include "platform/scene/Scene.hpp"

namespace Platform {

class Engine;

struct SceneSource {
    std::function<std::shared_ptr<void>()> prepare;  // may be empty
    std::function<void(Scene&, const std::shared_ptr<void>&)> build;
    // How far `prepare` has got, 0 to 1, for a source that takes frames to
    // prepare: its load reports 0.9 times that until it is done. A source
    // without it is waited for on the frame after the request, so a headless
    // run activates it on the same frame every time.
    std::function<float()> preparedFraction = {};
    // What `prepare` would hand over, given at once when that costs no work
    // (a template loaded before), else null. A background load of a source
    // that answers starts no worker thread for it; it activates on the same
    // frame as one that does.
    std::function<std::shared_ptr<void>()> alreadyPrepared = {};
};

class AsyncOperation {
public:
    // 0 when requested, rising while a slow source prepares, 0.9 once
    // prepared (held there while activation is held back), 1 when the new
    // scene is active.
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    // Empty unless the load failed; the old scene then stays.
    const std::string& Error() const { return error; }
    bool allowSceneActivation = true;
    Event<> Completed;

private:
    friend class SceneManager;
    std::string sceneName;
    std::future<std::shared_ptr<void>> preparing;
    std::shared_ptr<void> prepared;
    bool isPrepared = false;
    float progress = 0;
    bool done = false;
    std::string error;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void Register(const std::string& name, SceneSource source);
    bool Has(const std::string& name) const;

    Scene& ActiveScene() { return *active; }
    Scene& PersistentScene() { return *persistent; }

    // Replaces the active scene now. Returns false (and logs) on failure.
    bool LoadScene(const std::string& name);
    // Null (and a log line) for an unknown scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    bool IsLoading() const { return static_cast<bool>(pending); }
    // The next frame swaps the scenes: a load that is allowed to activate and
    // prepared, or one whose preparing that frame waits for.
    bool ActivatesNextFrame() const;

    // Called by the engine at the start of every frame.
    void Update();

private:
    void Activate(const std::string& name, const SceneSource& source,
                  const std::shared_ptr<void>& prepared);

    Engine& engine;
    std::map<std::string, SceneSource> sources;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::shared_ptr<AsyncOperation> pending;
};

}  // namespace Platform
