#pragma once
// An engine fixture that also resets the framework's process-wide state.
#include "framework/core/EventDispatcher.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "support/EngineFixture.hpp"

namespace Testing {

class FrameworkTest : public EngineTest {
protected:
    void SetUp() override {
        Vantoril::GameCore::ServiceLocator::Clear();
        Vantoril::Observer::EventDispatcher::RemoveAllListeners();
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Vantoril::GameCore::ServiceLocator::Clear();
        Vantoril::Observer::EventDispatcher::RemoveAllListeners();
    }
};

}  // namespace Testing
