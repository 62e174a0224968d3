#include "framework/analytics/AppEventsAnalytics.hpp"

#include <string>
#include <vector>

#include "framework/core/DictionaryExtension.hpp"
#include "framework/debug/Vantlog.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/AppEventsService.hpp"
#include "platform/sdk/SdkSettings.hpp"

namespace Vantoril::AnalyticsSystem {

AppEventsAnalytics::AppEventsAnalytics()
    : AppEventsAnalytics(
          std::make_shared<Platform::AppEventsService>(Platform::SdkSettings::Load().analytics)) {}

AppEventsAnalytics::AppEventsAnalytics(std::shared_ptr<Platform::IAppEventsService> service)
    : service(std::move(service)) {}

void AppEventsAnalytics::Initialize(std::function<void()> onCompleted) {
    // The completion runs on the service's own thread, so the service outlives it;
    // holding a shared reference there would let the thread end its own service.
    auto* target = service.get();
    service->CheckAndFixDependenciesAsync(
        [target, onCompleted = std::move(onCompleted)](Platform::DependencyStatus status) {
            if (status == Platform::DependencyStatus::Available) {
                target->DefaultInstance();  // obtaining it is what makes the service usable
                Platform::Log::Info("App-events analytics: dependency check finished");
            } else {
                // Reported, but the service is still used: events are handed to it regardless.
                Platform::Log::Error(
                    std::string("App-events analytics: could not resolve all dependencies: ") +
                    Platform::ToString(status));
            }
            if (onCompleted) onCompleted();
        });
}

void AppEventsAnalytics::LogEvent(const std::string& eventName, const Param& param) {
    DebugUtils::Vantlog::Log(kLogLabel, eventName, Utils::DictionaryExtension::ToString(param));
    if (!param) {
        service->LogEvent(eventName);
        return;
    }
    std::vector<Platform::AppEventParameter> parameters;
    parameters.reserve(param->Count());
    for (const auto& [key, value] : *param) parameters.push_back({key, DataType::ToText(value)});
    service->LogEvent(eventName, parameters);
}

void AppEventsAnalytics::OnMoment(Moment moment, std::int32_t number, const Param& param) {
    if (auto name = AppEventName(moment, number))
        LogEvent(*name, SendsParameters(moment) ? param : nullptr);
}

}  // namespace Vantoril::AnalyticsSystem
