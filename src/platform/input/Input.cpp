#include "platform/input/Input.hpp"

#include <algorithm>
#include <memory>

#include "platform/scene/Engine.hpp"

namespace Platform {

namespace {

struct StateEntry {
    Engine* engine;
    std::unique_ptr<InputState> state;
};

std::vector<StateEntry>& Registry() {
    static std::vector<StateEntry> registry;
    return registry;
}

InputState& StateOf(Engine& engine) {
    auto& registry = Registry();
    for (auto& entry : registry)
        if (entry.engine == &engine) return *entry.state;
    registry.push_back({&engine, std::make_unique<InputState>()});
    InputState* state = registry.back().state.get();
    Engine* key = &engine;
    engine.OnInput +=
        Listener<>(state, "InputFrame", [state, key] { state->BeginFrame(key->Clock().realTime); });
    engine.OnShutdown += Listener<>(key, "InputState", [key] {
        auto& r = Registry();
        std::erase_if(r, [key](const StateEntry& e) { return e.engine == key; });
    });
    return *state;
}

}  // namespace

InputState& Input::Current() {
    return StateOf(Engine::Get());
}

}  // namespace Platform
