#pragma once
// The start-up component at the root of a scene: on the scene's first frame
// it initialises what the scene holds. Each operation does nothing unless a
// scene's start-up overrides it.
#include "framework/core/IStartUp.hpp"
#include "platform/scene/Component.hpp"

namespace Vantoril::GameCore {

class BaseStartUp : public Platform::Component, public IStartUp {
public:
    void Initialize() override {}
    void DoReset(bool /*resetUser*/) override {}
    void Cleanup() override {}

protected:
    void Start() override { Initialize(); }
};

}  // namespace Vantoril::GameCore
