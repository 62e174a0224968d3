#pragma once
// The social-network service: an initialisation that completes later, on the
// service's own thread, and the app-activation event.
#include <functional>

namespace Platform {

class ISocialService {
public:
    virtual ~ISocialService() = default;
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace Platform
