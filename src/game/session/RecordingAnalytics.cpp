#include "game/session/RecordingAnalytics.hpp"

#include <utility>

namespace Lurkwood::Session {

RecordingAnalytics::RecordingAnalytics(std::shared_ptr<std::vector<RecordedReport>> sink,
                                       std::function<double()> clock)
    : sink(std::move(sink)), clock(std::move(clock)) {}

void RecordingAnalytics::Initialize(std::function<void()> onCompleted) {
    if (onCompleted) onCompleted();
}

void RecordingAnalytics::Record(const char* moment, std::string eventName, const char* numberName,
                                std::int32_t number, const Param& param) {
    RecordedReport report;
    report.t = clock ? clock() : 0;
    report.moment = moment;
    report.eventName = std::move(eventName);
    report.numberName = numberName ? numberName : "";
    report.number = number;
    if (param) report.params = *param;
    sink->push_back(std::move(report));
}

void RecordingAnalytics::LogEvent(const std::string& eventName, const Param& param) {
    Record("LogEvent", eventName, nullptr, 0, param);
}

void RecordingAnalytics::OnSkinUnlocked(const Param& param) {
    Record("OnSkinUnlocked", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnStarBonus(const Param& param) {
    Record("OnStarBonus", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnTutorialCompleted(std::int32_t step, const Param& param) {
    Record("OnTutorialCompleted", {}, "step", step, param);
}

void RecordingAnalytics::OnTutorialStart(std::int32_t lvl, const Param& param) {
    Record("OnTutorialStart", {}, "lvl", lvl, param);
}

void RecordingAnalytics::OnTutorialEnded(std::int32_t lvl, const Param& param) {
    Record("OnTutorialEnded", {}, "lvl", lvl, param);
}

void RecordingAnalytics::OnLevelUp(std::int32_t lvl, const Param& param) {
    Record("OnLevelUp", {}, "lvl", lvl, param);
}

void RecordingAnalytics::OnLevelStart(std::int32_t lvl, const Param& param) {
    Record("OnLevelStart", {}, "lvl", lvl, param);
}

void RecordingAnalytics::OnLevelEnded(std::int32_t lvl, const Param& param) {
    Record("OnLevelEnded", {}, "lvl", lvl, param);
}

void RecordingAnalytics::OnLevelFailed(std::int32_t lvl, const Param& param) {
    Record("OnLevelFailed", {}, "lvl", lvl, param);
}

void RecordingAnalytics::OnLevelCompleted(std::int32_t lvl, const Param& param) {
    Record("OnLevelCompleted", {}, "lvl", lvl, param);
}

void RecordingAnalytics::OnChapterUnlocked(const Param& param) {
    Record("OnChapterUnlocked", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnLevelHint(std::int32_t lvl, const Param& param) {
    Record("OnLevelHint", {}, "lvl", lvl, param);
}

void RecordingAnalytics::OnLevelRetry(std::int32_t lvl, const Param& param) {
    Record("OnLevelRetry", {}, "lvl", lvl, param);
}

void RecordingAnalytics::OnLevelSkip(std::int32_t lvl, const Param& param) {
    Record("OnLevelSkip", {}, "lvl", lvl, param);
}

void RecordingAnalytics::OnCheckRewardedAvailable(const Param& param) {
    Record("OnCheckRewardedAvailable", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnCheckRewardedAvailableAvailable(const Param& param) {
    Record("OnCheckRewardedAvailableAvailable", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnCheckRewardedAvailableUnavailable(const Param& param) {
    Record("OnCheckRewardedAvailableUnavailable", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnLoadRewarded(const Param& param) {
    Record("OnLoadRewarded", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnShowRewarded(std::int32_t count, const Param& param) {
    Record("OnShowRewarded", {}, "count", count, param);
}

void RecordingAnalytics::OnRewardedLoaded(const Param& param) {
    Record("OnRewardedLoaded", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnRewardedFailedToLoad(const Param& param) {
    Record("OnRewardedFailedToLoad", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnRewardedOpening(const Param& param) {
    Record("OnRewardedOpening", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnRewardedFailedToShow(const Param& param) {
    Record("OnRewardedFailedToShow", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnRewardedClicked(const Param& param) {
    Record("OnRewardedClicked", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnRewardedUserEarnedReward(const Param& param) {
    Record("OnRewardedUserEarnedReward", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnRewardedClosed(const Param& param) {
    Record("OnRewardedClosed", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnCheckInterstitialAvailable(const Param& param) {
    Record("OnCheckInterstitialAvailable", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnCheckInterstitialAvailableAvailable(const Param& param) {
    Record("OnCheckInterstitialAvailableAvailable", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnCheckInterstitialAvailableUnavailable(const Param& param) {
    Record("OnCheckInterstitialAvailableUnavailable", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnCheckInterstitialAvailableCanceled(const Param& param) {
    Record("OnCheckInterstitialAvailableCanceled", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnLoadInterstitial(const Param& param) {
    Record("OnLoadInterstitial", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnShowInterstitial(std::int32_t count, const Param& param) {
    Record("OnShowInterstitial", {}, "count", count, param);
}

void RecordingAnalytics::OnInterstitialLoaded(const Param& param) {
    Record("OnInterstitialLoaded", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnInterstitialFailedToLoad(const Param& param) {
    Record("OnInterstitialFailedToLoad", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnInterstitialOpening(const Param& param) {
    Record("OnInterstitialOpening", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnInterstitialFailedToShow(const Param& param) {
    Record("OnInterstitialFailedToShow", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnInterstitialClicked(const Param& param) {
    Record("OnInterstitialClicked", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnInterstitialClosed(const Param& param) {
    Record("OnInterstitialClosed", {}, nullptr, 0, param);
}

void RecordingAnalytics::OnInterstitialLeavingApplication(const Param& param) {
    Record("OnInterstitialLeavingApplication", {}, nullptr, 0, param);
}

}  // namespace Lurkwood::Session
