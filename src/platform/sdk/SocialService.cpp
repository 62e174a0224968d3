/*
 * Journals each call, and completes initialisation later through a delayed worker task.
 */
#include "platform/sdk/SocialService.hpp"

namespace Platform {

SocialService::SocialService(AnalyticsServiceSettings settings) : settings(settings) {}

void SocialService::Initialize(std::function<void()> onInitialized) {
    journal.Append({{"call", "Initialize"}});
    worker.PostAfter(settings.socialInitializeSeconds,
                     [this, onInitialized = std::move(onInitialized)] {
                         // Set before the callback runs, so IsInitialized already answers true
                         // inside it.
                         initialized = true;
                         if (onInitialized) onInitialized();
                     });
}

void SocialService::ActivateApp() {
    journal.Append({{"call", "ActivateApp"}});
}

}  // namespace Platform
