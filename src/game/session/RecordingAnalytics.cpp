/*
 * Turns each analytics call into a RecordedReport appended to a shared vector. Plain events and
 * numbered moments both end in Record, which stamps the time and copies the parameters, so the
 * vector keeps call order.
 */
#include "game/session/RecordingAnalytics.hpp"

#include <utility>

namespace Lurkwood::Session {

RecordingAnalytics::RecordingAnalytics(std::shared_ptr<std::vector<RecordedReport>> sink,
                                       std::function<double()> clock)
    : sink(std::move(sink)), clock(std::move(clock)) {}

void RecordingAnalytics::Initialize(std::function<void()> onCompleted) {
    // Completion is reported inside the call itself, so the callback runs before Initialize
    // returns.
    if (onCompleted) onCompleted();
}

void RecordingAnalytics::LogEvent(const std::string& eventName, const Param& param) {
    Record("LogEvent", eventName, {}, 0, param);
}

void RecordingAnalytics::OnMoment(Vantoril::AnalyticsSystem::Moment moment, std::int32_t number,
                                  const Param& param) {
    const auto& info = Vantoril::AnalyticsSystem::Describe(moment);
    // A moment without an app event name is still recorded, with an empty eventName.
    Record(info.member, Vantoril::AnalyticsSystem::AppEventName(moment, number).value_or(""),
           info.numberName, number, param);
}

void RecordingAnalytics::Record(std::string_view moment, std::string eventName,
                                std::string_view numberName, std::int32_t number,
                                const Param& param) {
    RecordedReport report;
    // Without a clock, reports are stamped 0.
    report.t = clock ? clock() : 0;
    report.moment = moment;
    report.eventName = std::move(eventName);
    report.numberName = numberName;
    report.number = number;
    if (param) report.params = *param;
    // The sink is dereferenced unchecked, so it must not be null.
    sink->push_back(std::move(report));
}

}  // namespace Lurkwood::Session
