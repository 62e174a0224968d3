#pragma once
// The one place the game reports to analytics. Every report goes, unchanged
// and with the same dictionary object, to each provider in turn: attribution,
// app events, social. Initialize starts the providers and reports when all of
// them are ready.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/analytics/IAnalytics.hpp"

namespace Vantoril::AnalyticsSystem {

class Analytics {
public:
    using Param = IAnalytics::Param;

    // The providers, in reporting order. Created at first use.
    static std::vector<std::unique_ptr<IAnalytics>>& Providers();

    // Call on the main thread. onCompleted runs once, when every provider has
    // reported ready; providers report from their own threads, so it is handed
    // to the main-thread queue and runs on a following frame (at once, on the
    // reporting thread, when no engine runs).
    static void Initialize(std::function<void()> onCompleted);

    static void LogEvent(const std::string& eventName, const Param& param);

    // One call per moment of AnalyticsMoments.hpp, with that moment's arguments.
#define VANTORIL_PLAIN_MOMENT_CALL(member, ...) static void member(const Param& param);
#define VANTORIL_NUMBERED_MOMENT_CALL(member, number, ...) \
    static void member(std::int32_t number, const Param& param);
    VANTORIL_ANALYTICS_MOMENTS(VANTORIL_PLAIN_MOMENT_CALL, VANTORIL_NUMBERED_MOMENT_CALL)
#undef VANTORIL_PLAIN_MOMENT_CALL
#undef VANTORIL_NUMBERED_MOMENT_CALL

    // Replaces the providers (the three of this build, created at next use,
    // when none are given) and forgets a pending completion. The old providers
    // are destroyed first, which stops their services' threads (so not from
    // an action on the main-thread queue, which such a thread may wait for).
    static void Reset(std::vector<std::unique_ptr<IAnalytics>> providers = {});

private:
    template <class Report>
    static void ForEach(Report&& report) {
        for (auto& provider : Providers()) report(*provider);
    }
    static void OnProviderInitialized();
};

}  // namespace Vantoril::AnalyticsSystem
