#pragma once
// A local social-network service: every call becomes a line of
// analytics/social.jsonl in the data directory.
#include <atomic>

#include "platform/sdk/AnalyticsJournal.hpp"
#include "platform/sdk/ISocialService.hpp"
#include "platform/sdk/SdkSettings.hpp"
#include "platform/sdk/SdkWorker.hpp"

namespace Platform {

class SocialService final : public ISocialService {
public:
    static constexpr const char* kFileName = "social.jsonl";

    explicit SocialService(AnalyticsServiceSettings settings = {});

    void Initialize(std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return initialized.load(); }
    void ActivateApp() override;

private:
    const AnalyticsServiceSettings settings;
    std::atomic<bool> initialized{false};
    AnalyticsJournal journal{kFileName};
    SdkWorker worker{"Social network"};  // last: it stops first
};

}  // namespace Platform
