#pragma once
// The app-events analytics service: a dependency check that finishes later on
// a thread of its own, the default application instance, and events by name
// with an optional list of named parameters.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Platform {

enum class DependencyStatus : std::uint8_t {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* ToString(DependencyStatus status);

struct AppEventParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

struct AppInstance {
    std::string name;
};

class IAppEventsService {
public:
    virtual ~IAppEventsService() = default;

    // onFinished runs on the service's thread, never the caller's.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onFinished) = 0;
    virtual AppInstance DefaultInstance() = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name,
                          const std::vector<AppEventParameter>& parameters) = 0;
};

}  // namespace Platform
