#pragma once
// An analytics provider that keeps every report it is handed, in order, with
// a copy of its parameters, so a run can show exactly what the game reported.
// It sits next to the real providers and is ready at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/analytics/IAnalytics.hpp"
#include "framework/types/ParameterDictionary.hpp"

namespace Lurkwood::Session {

struct RecordedReport {
    double t = 0;            // by the recorder's clock
    std::string moment;      // the IAnalytics member: "OnLevelStart", "LogEvent"
    std::string eventName;   // LogEvent's name, empty otherwise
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
    void OnSkinUnlocked(const Param& param) override;
    void OnStarBonus(const Param& param) override;
    void OnTutorialCompleted(std::int32_t step, const Param& param) override;
    void OnTutorialStart(std::int32_t lvl, const Param& param) override;
    void OnTutorialEnded(std::int32_t lvl, const Param& param) override;
    void OnLevelUp(std::int32_t lvl, const Param& param) override;
    void OnLevelStart(std::int32_t lvl, const Param& param) override;
    void OnLevelEnded(std::int32_t lvl, const Param& param) override;
    void OnLevelFailed(std::int32_t lvl, const Param& param) override;
    void OnLevelCompleted(std::int32_t lvl, const Param& param) override;
    void OnChapterUnlocked(const Param& param) override;
    void OnLevelHint(std::int32_t lvl, const Param& param) override;
    void OnLevelRetry(std::int32_t lvl, const Param& param) override;
    void OnLevelSkip(std::int32_t lvl, const Param& param) override;
    void OnCheckRewardedAvailable(const Param& param) override;
    void OnCheckRewardedAvailableAvailable(const Param& param) override;
    void OnCheckRewardedAvailableUnavailable(const Param& param) override;
    void OnLoadRewarded(const Param& param) override;
    void OnShowRewarded(std::int32_t count, const Param& param) override;
    void OnRewardedLoaded(const Param& param) override;
    void OnRewardedFailedToLoad(const Param& param) override;
    void OnRewardedOpening(const Param& param) override;
    void OnRewardedFailedToShow(const Param& param) override;
    void OnRewardedClicked(const Param& param) override;
    void OnRewardedUserEarnedReward(const Param& param) override;
    void OnRewardedClosed(const Param& param) override;
    void OnCheckInterstitialAvailable(const Param& param) override;
    void OnCheckInterstitialAvailableAvailable(const Param& param) override;
    void OnCheckInterstitialAvailableUnavailable(const Param& param) override;
    void OnCheckInterstitialAvailableCanceled(const Param& param) override;
    void OnLoadInterstitial(const Param& param) override;
    void OnShowInterstitial(std::int32_t count, const Param& param) override;
    void OnInterstitialLoaded(const Param& param) override;
    void OnInterstitialFailedToLoad(const Param& param) override;
    void OnInterstitialOpening(const Param& param) override;
    void OnInterstitialFailedToShow(const Param& param) override;
    void OnInterstitialClicked(const Param& param) override;
    void OnInterstitialClosed(const Param& param) override;
    void OnInterstitialLeavingApplication(const Param& param) override;

private:
    void Record(const char* moment, std::string eventName, const char* numberName,
                std::int32_t number, const Param& param);

    std::shared_ptr<std::vector<RecordedReport>> sink;
    std::function<double()> clock;
};

}  // namespace Lurkwood::Session
