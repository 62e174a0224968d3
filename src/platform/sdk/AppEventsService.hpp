#pragma once
// A local app-events service: every call becomes a line of
// analytics/app_events.jsonl in the data directory. Parameters are written
// with their kinds: {"name": "level", "type": "string", "value": "3"}.
#include "platform/sdk/AnalyticsJournal.hpp"
#include "platform/sdk/IAppEventsService.hpp"
#include "platform/sdk/SdkSettings.hpp"
#include "platform/sdk/SdkWorker.hpp"

namespace Platform {

class AppEventsService final : public IAppEventsService {
public:
    static constexpr const char* kFileName = "app_events.jsonl";

    // The dependency check reports checkResult after the configured time.
    explicit AppEventsService(AnalyticsServiceSettings settings = {},
                              DependencyStatus checkResult = DependencyStatus::Available);

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onFinished) override;
    AppInstance DefaultInstance() override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name,
                  const std::vector<AppEventParameter>& parameters) override;

private:
    const AnalyticsServiceSettings settings;
    const DependencyStatus checkResult;
    AnalyticsJournal journal{kFileName};
    SdkWorker worker{"App-events analytics"};  // last: it stops first
};

}  // namespace Platform
