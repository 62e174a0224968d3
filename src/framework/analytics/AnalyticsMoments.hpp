#pragma once
// Every moment the game reports to analytics, written out once. This list
// makes the members of the provider interface and of the facade, and says
// what each service is sent, so a moment added here reaches all of them.
//
// One line per moment, in the interface's order:
//   PLAIN(Member, appEvent, when, attribution)            Member(param)
//   NUMBERED(Member, number, appEvent, when, attribution) Member(number, param)
//
// number      the name of the argument before the dictionary: lvl (a level's
//             0-based catalogue index), step (a tutorial step) or count (a
//             lifetime show count).
// appEvent    the app-events service's event name; "{level}" stands for the
//             level's 1-based number, "{count}" for the count.
// when        Always, with the caller's dictionary; Never (the name is empty);
//             FirstStepBare: step 0 only, with no parameters whatever was given;
//             ImpressionMilestone: the 1st, 3rd, 5th and 10th show only.
// attribution Milestone: the attribution service tracks the app-events name as
//             a milestone, under the build's token for it where the build has
//             one; Untracked.
// The social service is sent none of them.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

// clang-format off
#define VANTORIL_ANALYTICS_MOMENTS(PLAIN, NUMBERED)                                                  \
    PLAIN(OnSkinUnlocked, "skin_unlocked", Always, Untracked)                                        \
    PLAIN(OnStarBonus, "bonus_button", Always, Untracked)                                            \
    NUMBERED(OnTutorialCompleted, step, "tutorial_0_complete", FirstStepBare, Milestone)             \
    NUMBERED(OnTutorialStart, lvl, "tutorial_start", Always, Untracked)                              \
    NUMBERED(OnTutorialEnded, lvl, "tutorial_end", Always, Untracked)                                \
    NUMBERED(OnLevelUp, lvl, "", Never, Untracked)                                                   \
    NUMBERED(OnLevelStart, lvl, "level_start", Always, Untracked)                                    \
    NUMBERED(OnLevelEnded, lvl, "level_end", Always, Untracked)                                      \
    NUMBERED(OnLevelFailed, lvl, "", Never, Untracked)                                               \
    NUMBERED(OnLevelCompleted, lvl, "level_{level}_win", Always, Milestone)                          \
    PLAIN(OnChapterUnlocked, "level_pack_unlock", Always, Untracked)                                 \
    NUMBERED(OnLevelHint, lvl, "hint", Always, Untracked)                                            \
    NUMBERED(OnLevelRetry, lvl, "retry_button", Always, Untracked)                                   \
    NUMBERED(OnLevelSkip, lvl, "skip_level", Always, Untracked)                                      \
    PLAIN(OnCheckRewardedAvailable, "rw_check", Always, Untracked)                                   \
    /* The service's dashboards already know these two names, misspelling included. */              \
    PLAIN(OnCheckRewardedAvailableAvailable, "rw_avaliable", Always, Untracked)                      \
    PLAIN(OnCheckRewardedAvailableUnavailable, "rw_not_avaliable", Always, Untracked)                \
    PLAIN(OnLoadRewarded, "", Never, Untracked)                                                      \
    NUMBERED(OnShowRewarded, count, "ad_imp_rw_{count}", ImpressionMilestone, Milestone)             \
    PLAIN(OnRewardedLoaded, "", Never, Untracked)                                                    \
    /* A failed load and a failed show share one name; the "error" entry tells them apart. */       \
    PLAIN(OnRewardedFailedToLoad, "rw_show_load_failed", Always, Untracked)                          \
    PLAIN(OnRewardedOpening, "rw_opened", Always, Untracked)                                         \
    PLAIN(OnRewardedFailedToShow, "rw_show_load_failed", Always, Untracked)                          \
    PLAIN(OnRewardedClicked, "", Never, Untracked)                                                   \
    PLAIN(OnRewardedUserEarnedReward, "", Never, Untracked)                                          \
    PLAIN(OnRewardedClosed, "rw_closed", Always, Untracked)                                          \
    PLAIN(OnCheckInterstitialAvailable, "fs_opportunity", Always, Untracked)                         \
    PLAIN(OnCheckInterstitialAvailableAvailable, "fs_ready", Always, Untracked)                      \
    PLAIN(OnCheckInterstitialAvailableUnavailable, "fs_not_ready", Always, Untracked)                \
    PLAIN(OnCheckInterstitialAvailableCanceled, "fs_opportunity_cancelled", Always, Untracked)       \
    PLAIN(OnLoadInterstitial, "fs_load", Always, Untracked)                                          \
    NUMBERED(OnShowInterstitial, count, "ad_imp_is_{count}", ImpressionMilestone, Milestone)         \
    PLAIN(OnInterstitialLoaded, "", Never, Untracked)                                                \
    PLAIN(OnInterstitialFailedToLoad, "fs_load_failed", Always, Untracked)                           \
    PLAIN(OnInterstitialOpening, "fs_show", Always, Untracked)                                       \
    PLAIN(OnInterstitialFailedToShow, "fs_show_failed", Always, Untracked)                           \
    PLAIN(OnInterstitialClicked, "fs_clicked", Always, Untracked)                                    \
    PLAIN(OnInterstitialClosed, "fs_closed", Always, Untracked)                                      \
    PLAIN(OnInterstitialLeavingApplication, "", Never, Untracked)
// clang-format on

namespace Vantoril::AnalyticsSystem {

enum class Moment : std::uint8_t {
#define VANTORIL_MOMENT_ENUMERATOR(member, ...) member,
    VANTORIL_ANALYTICS_MOMENTS(VANTORIL_MOMENT_ENUMERATOR, VANTORIL_MOMENT_ENUMERATOR)
#undef VANTORIL_MOMENT_ENUMERATOR
};

enum class AppEventWhen : std::uint8_t { Always, Never, FirstStepBare, ImpressionMilestone };
enum class AttributionRule : std::uint8_t { Untracked, Milestone };

struct MomentInfo {
    std::string_view member;      // "OnLevelStart"
    std::string_view numberName;  // "lvl", "step", "count"; empty when it has no number
    std::string_view appEvent;    // the name pattern; empty when never sent
    AppEventWhen when;
    AttributionRule attribution;
};

inline constexpr MomentInfo kMoments[] = {
#define VANTORIL_PLAIN_MOMENT_INFO(member, appEvent, when, attribution) \
    {#member, "", appEvent, AppEventWhen::when, AttributionRule::attribution},
#define VANTORIL_NUMBERED_MOMENT_INFO(member, number, appEvent, when, attribution) \
    {#member, #number, appEvent, AppEventWhen::when, AttributionRule::attribution},
    VANTORIL_ANALYTICS_MOMENTS(VANTORIL_PLAIN_MOMENT_INFO, VANTORIL_NUMBERED_MOMENT_INFO)
#undef VANTORIL_PLAIN_MOMENT_INFO
#undef VANTORIL_NUMBERED_MOMENT_INFO
};

inline constexpr std::size_t kMomentCount = std::size(kMoments);

constexpr const MomentInfo& Describe(Moment moment) {
    return kMoments[static_cast<std::size_t>(moment)];
}

// The show counts that are reported: the 1st, 3rd, 5th and 10th.
constexpr bool IsImpressionMilestone(std::int32_t count) {
    return count == 1 || count == 3 || count == 5 || count == 10;
}

// The name the app-events service is sent for a moment with this number, or
// none when the moment sends nothing for it.
std::optional<std::string> AppEventName(Moment moment, std::int32_t number);

// Whether the app-events service gets the caller's dictionary with the event.
constexpr bool SendsParameters(Moment moment) {
    return Describe(moment).when != AppEventWhen::FirstStepBare;
}

}  // namespace Vantoril::AnalyticsSystem
