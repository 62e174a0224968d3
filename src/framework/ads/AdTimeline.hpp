#pragma once
// What an ad-mediation adapter told the game during one play, by engine
// frame: every event the game was handed, at the frame it saw it, and every
// answer to an availability question, in the order asked. A play recorded
// with its timeline replays without the network that made it: the network
// answers on its own threads by the wall clock, which no replay can repeat.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ads/IMediation.hpp"

namespace Vantoril::AdsSystem {

struct AdHappening {
    std::uint64_t frame = 0;  // the engine frame that saw it
    // An adapter event without its "On" ("RewardedClosed") or a question
    // ("IsRewardedAvailable").
    std::string what;
    std::string error;    // a failure event's text
    bool answer = false;  // a question's answer

    bool operator==(const AdHappening&) const = default;
};

using AdTimeline = std::vector<AdHappening>;

// The names a timeline may hold, in IMediation's order.
std::span<const std::string_view> AdEventNames();
std::span<const std::string_view> AdErrorEventNames();
std::span<const std::string_view> AdQuestionNames();
bool IsAdQuestion(std::string_view what);
bool IsAdEvent(std::string_view what);  // one without an error text
bool IsAdErrorEvent(std::string_view what);

// The adapter's event of that name, or null (a question, an unknown name).
IMediation::AdEvent* AdEventNamed(IMediation& mediation, std::string_view what);
IMediation::AdErrorEvent* AdErrorEventNamed(IMediation& mediation, std::string_view what);

}  // namespace Vantoril::AdsSystem
