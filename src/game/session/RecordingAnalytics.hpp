#pragma once
// An analytics provider that keeps every report it is handed, in order, with
// a copy of its parameters, so a run can show exactly what the game reported.
// It sits next to the real providers and is ready at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/analytics/IAnalytics.hpp"
#include "framework/types/ParameterDictionary.hpp"

namespace Lurkwood::Session {

struct RecordedReport {
    double t = 0;        // by the recorder's clock
    std::string moment;  // the IAnalytics member: "OnLevelStart", "LogEvent"
    // The event the services are sent for it, as the app-events service
    // names it ("level_start", "level_1_win"; LogEvent's own name); empty when
    // this report sends none ("OnLoadRewarded", the 2nd show).
    std::string eventName;
    std::string numberName;  // "lvl", "step" or "count" when the moment has one
    std::int32_t number = 0;
    // A copy taken when reported, so later changes by the caller don't show;
    // empty for a null parameter handle.
    std::optional<Vantoril::DataType::ParameterDictionary> params;
};

class RecordingAnalytics final : public Vantoril::AnalyticsSystem::IAnalytics {
public:
    // Reports are shared with whoever keeps `sink`, which outlives the
    // provider: the facade destroys providers on Reset, before the report is
    // written.
    RecordingAnalytics(std::shared_ptr<std::vector<RecordedReport>> sink,
                       std::function<double()> clock);

    void Initialize(std::function<void()> onCompleted) override;
    void LogEvent(const std::string& eventName, const Param& param) override;

private:
    void OnMoment(Vantoril::AnalyticsSystem::Moment moment, std::int32_t number,
                  const Param& param) override;
    void Record(std::string_view moment, std::string eventName, std::string_view numberName,
                std::int32_t number, const Param& param);

    std::shared_ptr<std::vector<RecordedReport>> sink;
    std::function<double()> clock;
};

}  // namespace Lurkwood::Session
