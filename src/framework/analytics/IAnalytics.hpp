#pragma once
// One analytics provider: the bridge from the game's reportable moments to one
// outside service. The moments and their arguments are those of the list in
// AnalyticsMoments.hpp; each member hands its moment to OnMoment, where a
// provider maps them from the table, and a provider may still override a
// member of its own. A moment it does not map is dropped, which is what the
// default does. A null param stands for "no parameters".
#include <cstdint>
#include <functional>
#include <string>

#include "framework/analytics/AnalyticsMoments.hpp"
#include "framework/types/ParameterDictionary.hpp"

namespace Vantoril::AnalyticsSystem {

class IAnalytics {
public:
    using Param = DataType::ParameterDictionaryPtr;

    virtual ~IAnalytics() = default;

    // onCompleted may run on any thread, and before Initialize returns.
    virtual void Initialize(std::function<void()> onCompleted) = 0;
    virtual void LogEvent(const std::string& eventName, const Param& param) = 0;

#define VANTORIL_PLAIN_MOMENT_MEMBER(member, ...) \
    virtual void member(const Param& param) {     \
        OnMoment(Moment::member, 0, param);       \
    }
#define VANTORIL_NUMBERED_MOMENT_MEMBER(member, number, ...)       \
    virtual void member(std::int32_t number, const Param& param) { \
        OnMoment(Moment::member, number, param);                   \
    }
    VANTORIL_ANALYTICS_MOMENTS(VANTORIL_PLAIN_MOMENT_MEMBER, VANTORIL_NUMBERED_MOMENT_MEMBER)
#undef VANTORIL_PLAIN_MOMENT_MEMBER
#undef VANTORIL_NUMBERED_MOMENT_MEMBER

protected:
    // number is 0 for a moment without one.
    virtual void OnMoment(Moment, std::int32_t /*number*/, const Param&) {}
};

}  // namespace Vantoril::AnalyticsSystem
