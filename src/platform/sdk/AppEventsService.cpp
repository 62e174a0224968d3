/*
 * Turns calls into journal records and answers the dependency check with a result fixed at
 * construction. Plain calls are written on the caller's thread before they return; only the
 * check's answer goes through the worker, after the configured delay. Events with parameters are
 * first built into a JSON array that keeps their order.
 */
#include "platform/sdk/AppEventsService.hpp"

namespace Platform {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

AppEventsService::AppEventsService(AnalyticsServiceSettings settings, DependencyStatus checkResult)
    : settings(settings), checkResult(checkResult) {}

void AppEventsService::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> onFinished) {
    journal.Append({{"call", "CheckAndFixDependencies"}});
    // The task captures this and reads checkResult later, so the worker must stay the last member:
    // it is destroyed before the fields the task uses.
    worker.PostAfter(settings.dependencyCheckSeconds, [this, onFinished = std::move(onFinished)] {
        if (onFinished) onFinished(checkResult);
    });
}

AppInstance AppEventsService::DefaultInstance() {
    journal.Append({{"call", "DefaultInstance"}});
    return {"[DEFAULT]"};
}

void AppEventsService::LogEvent(const std::string& name) {
    journal.Append({{"call", "LogEvent"}, {"name", name}});
}

void AppEventsService::LogEvent(const std::string& name,
                                const std::vector<AppEventParameter>& parameters) {
    // Starting from an explicit array makes an empty list appear as "parameters": [], whereas the
    // overload without parameters writes no such key.
    auto list = nlohmann::ordered_json::array();
    for (const auto& parameter : parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = parameter.name;
        std::visit(
            [&entry](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // The variant has three alternatives, so what is neither string nor integer is a
                // double; a fourth alternative would be mislabelled here.
                entry["type"] = std::is_same_v<T, std::string>    ? "string"
                                : std::is_same_v<T, std::int64_t> ? "integer"
                                                                  : "double";
                entry["value"] = value;
            },
            parameter.value);
        list.push_back(std::move(entry));
    }
    journal.Append({{"call", "LogEvent"}, {"name", name}, {"parameters", std::move(list)}});
}

}  // namespace Platform
