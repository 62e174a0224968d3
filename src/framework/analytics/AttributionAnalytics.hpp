#pragma once
// The provider for the install-attribution service: a handful of milestones
// (the first tutorial, the 1st/3rd/5th/10th level won, the 1st/3rd/5th/10th
// show of each full-screen kind), each tracked under its token. The tokens
// are build settings, looked up by milestone name ("level_1_win", ...).
#include <array>
#include <map>
#include <memory>
#include <string>

#include "framework/analytics/IAnalytics.hpp"
#include "platform/sdk/BuildSettings.hpp"
#include "platform/sdk/IAttributionService.hpp"

namespace Vantoril::AnalyticsSystem {

class AttributionAnalytics final : public IAnalytics {
public:
    static constexpr const char* kLogLabel = "AttributionAnalytics.LogEvent";
    static constexpr std::array<const char*, 13> kMilestones = {
        "tutorial_0_complete", "level_1_win", "level_3_win", "level_5_win",  "level_10_win",
        "ad_imp_rw_1",         "ad_imp_rw_3", "ad_imp_rw_5", "ad_imp_rw_10", "ad_imp_is_1",
        "ad_imp_is_3",         "ad_imp_is_5", "ad_imp_is_10"};

    // The service of this build with the tokens of the installed build settings.
    AttributionAnalytics();
    // A milestone without a token is an error line here and is never tracked.
    AttributionAnalytics(std::shared_ptr<Platform::IAttributionService> service,
                         const Platform::BuildSettings& settings);

    // Reports ready at once: the attribution service starts outside the game.
    void Initialize(std::function<void()> onCompleted) override;
    // Tracks eventName as a token; the dictionary is not sent.
    void LogEvent(const std::string& eventName, const Param& param) override;

private:
    // The moments marked as milestones in the table.
    void OnMoment(Moment moment, std::int32_t number, const Param& param) override;
    void Milestone(const std::string& name);

    std::shared_ptr<Platform::IAttributionService> service;
    std::map<std::string, std::string> tokens;  // milestone name -> token
};

}  // namespace Vantoril::AnalyticsSystem
