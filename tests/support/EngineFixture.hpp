/*
 * Builds one engine before each test body and destroys it afterwards, with helpers that step it
 * and create objects in it.
 */
#pragma once
// A fresh engine per test, stepped at the headless frame time.
#include <gtest/gtest.h>

#include <memory>

#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"

namespace Testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine = std::make_unique<Platform::Engine>(); }
    // Destroys the engine while log still exists; left to the destructor, members go in reverse
    // order and log would go first.
    void TearDown() override { engine.reset(); }

    void StepFrames(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine->Step(dt);
    }
    Platform::GameObject* Create(const char* name, Platform::GameObject* parent = nullptr) {
        return engine->CreateGameObject(name, parent);
    }

    std::unique_ptr<Platform::Engine> engine;
    Platform::LogCapture log;
};

}  // namespace Testing
