#pragma once
// An engine fixture with the framework services of its own: the registry,
// the bus and the storage live in them and go with them, and the outside
// services are this build's until a test installs fakes.
#include <memory>

#include "framework/core/GameServices.hpp"
#include "support/EngineFixture.hpp"

namespace Testing {

class FrameworkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        services = std::make_unique<Vantoril::GameCore::GameServices>();
    }
    void TearDown() override {
        // Their threads post to the engine's main-thread queue: they stop first.
        services.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<Vantoril::GameCore::GameServices> services;
};

}  // namespace Testing
