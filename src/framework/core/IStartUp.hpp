#pragma once

namespace Vantoril::GameCore {

// What a scene's start-up component does: build the scene's content, reset
// the user's data, tear the content down.
class IStartUp {
public:
    virtual ~IStartUp() = default;
    virtual void Initialize() = 0;
    virtual void DoReset(bool resetUser) = 0;
    virtual void Cleanup() = 0;
};

}  // namespace Vantoril::GameCore
