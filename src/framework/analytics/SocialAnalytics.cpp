#include "framework/analytics/SocialAnalytics.hpp"

#include "framework/debug/Vantlog.hpp"
#include "platform/sdk/SdkSettings.hpp"
#include "platform/sdk/SocialService.hpp"

namespace Vantoril::AnalyticsSystem {

SocialAnalytics::SocialAnalytics()
    : SocialAnalytics(
          std::make_shared<Platform::SocialService>(Platform::SdkSettings::Load().analytics)) {}

SocialAnalytics::SocialAnalytics(std::shared_ptr<Platform::ISocialService> service)
    : service(std::move(service)) {}

void SocialAnalytics::Initialize(std::function<void()> onCompleted) {
    // The completion runs on the service's own thread, so the service outlives it;
    // holding a shared reference there would let the thread end its own service.
    auto* target = service.get();
    service->Initialize([target, onCompleted = std::move(onCompleted)] {
        DebugUtils::Vantlog::Log("Social SDK initialized");
        target->ActivateApp();
        if (onCompleted) onCompleted();
    });
}

}  // namespace Vantoril::AnalyticsSystem
