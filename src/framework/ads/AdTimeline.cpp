/*
 * Maps the text names used in an ad timeline to the matching event members of a mediation adapter,
 * and tells events, failure events and questions apart. The name tables are the single source: the
 * listing functions hand them out, the Is functions search them, and the Named functions use a
 * name's index to pick a pointer from a parallel array. A new event therefore needs an entry at
 * the same position in both its name table and its pointer array.
 */
#include "framework/ads/AdTimeline.hpp"

#include <algorithm>
#include <array>

namespace Vantoril::AdsSystem {

namespace {

// The position of a name matters, because AdEventNamed uses it as an index into its own array.
constexpr std::array<std::string_view, 15> kEvents = {"BannerLoaded",
                                                      "BannerOpening",
                                                      "BannerClosed",
                                                      "BannerClicked",
                                                      "BannerLeavingApplication",
                                                      "InterstitialLoaded",
                                                      "InterstitialOpening",
                                                      "InterstitialClicked",
                                                      "InterstitialClosed",
                                                      "InterstitialLeavingApplication",
                                                      "RewardedLoaded",
                                                      "RewardedOpening",
                                                      "RewardedClicked",
                                                      "RewardedUserEarnedReward",
                                                      "RewardedClosed"};
// Kept apart from kEvents because these events carry an error text and so have another type.
constexpr std::array<std::string_view, 5> kErrorEvents = {
    "BannerFailedToLoad", "InterstitialFailedToLoad", "InterstitialFailedToShow",
    "RewardedFailedToLoad", "RewardedFailedToShow"};
// Questions have an answer and no event, so neither Named function finds them.
constexpr std::array<std::string_view, 2> kQuestions = {"IsInterstitialAvailable",
                                                        "IsRewardedAvailable"};

// Exact, case-sensitive match of the whole name; an empty or unknown name gives false.
bool Holds(std::span<const std::string_view> names, std::string_view what) {
    return std::find(names.begin(), names.end(), what) != names.end();
}

}  // namespace

// The span views a constant array that lasts as long as the program, so callers may keep it.
std::span<const std::string_view> AdEventNames() {
    return kEvents;
}
std::span<const std::string_view> AdErrorEventNames() {
    return kErrorEvents;
}
std::span<const std::string_view> AdQuestionNames() {
    return kQuestions;
}
bool IsAdQuestion(std::string_view what) {
    return Holds(kQuestions, what);
}
bool IsAdEvent(std::string_view what) {
    return Holds(kEvents, what);
}
bool IsAdErrorEvent(std::string_view what) {
    return Holds(kErrorEvents, what);
}

// Finds the name's index and returns the pointer at that index: "RewardedClosed" is entry 14,
// which gives &m.OnRewardedClosed. The pointer leads into m, so it must not be used after the
// adapter is gone.
IMediation::AdEvent* AdEventNamed(IMediation& m, std::string_view what) {
    IMediation::AdEvent* const events[] = {&m.OnBannerLoaded,
                                           &m.OnBannerOpening,
                                           &m.OnBannerClosed,
                                           &m.OnBannerClicked,
                                           &m.OnBannerLeavingApplication,
                                           &m.OnInterstitialLoaded,
                                           &m.OnInterstitialOpening,
                                           &m.OnInterstitialClicked,
                                           &m.OnInterstitialClosed,
                                           &m.OnInterstitialLeavingApplication,
                                           &m.OnRewardedLoaded,
                                           &m.OnRewardedOpening,
                                           &m.OnRewardedClicked,
                                           &m.OnRewardedUserEarnedReward,
                                           &m.OnRewardedClosed};
    // This catches a missing or extra entry but not two swapped ones, which would send an event to
    // the wrong listeners; the order has to be kept by hand.
    static_assert(std::size(events) == kEvents.size());
    for (std::size_t i = 0; i < kEvents.size(); ++i)
        if (kEvents[i] == what) return events[i];
    return nullptr;
}

// Works as AdEventNamed does, over the failure events: "RewardedFailedToShow" is entry 4 and gives
// &m.OnRewardedFailedToShow. A plain event's name gives null here.
IMediation::AdErrorEvent* AdErrorEventNamed(IMediation& m, std::string_view what) {
    IMediation::AdErrorEvent* const events[] = {
        &m.OnBannerFailedToLoad, &m.OnInterstitialFailedToLoad, &m.OnInterstitialFailedToShow,
        &m.OnRewardedFailedToLoad, &m.OnRewardedFailedToShow};
    static_assert(std::size(events) == kErrorEvents.size());
    for (std::size_t i = 0; i < kErrorEvents.size(); ++i)
        if (kErrorEvents[i] == what) return events[i];
    return nullptr;
}

}  // namespace Vantoril::AdsSystem
