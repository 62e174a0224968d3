#include "framework/analytics/AnalyticsMoments.hpp"

namespace Vantoril::AnalyticsSystem {

namespace {

// A moment that is never sent has no name, and one with a name is sent at
// least sometimes: the table says both, so they must agree.
constexpr bool NamesAgreeWithRules() {
    for (const auto& info : kMoments)
        if (info.appEvent.empty() != (info.when == AppEventWhen::Never)) return false;
    return true;
}
static_assert(NamesAgreeWithRules(), "a moment's app-events name and its rule disagree");

void ReplaceOnce(std::string& text, std::string_view placeholder, std::int64_t value) {
    if (const auto at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), std::to_string(value));
}

}  // namespace

std::optional<std::string> AppEventName(Moment moment, std::int32_t number) {
    const MomentInfo& info = Describe(moment);
    switch (info.when) {
        case AppEventWhen::Never:
            return std::nullopt;
        case AppEventWhen::FirstStepBare:
            if (number != 0) return std::nullopt;
            break;
        case AppEventWhen::ImpressionMilestone:
            if (!IsImpressionMilestone(number)) return std::nullopt;
            break;
        case AppEventWhen::Always:
            break;
    }
    std::string name(info.appEvent);
    // Widened first: the level number is one more than the index.
    ReplaceOnce(name, "{level}", static_cast<std::int64_t>(number) + 1);
    ReplaceOnce(name, "{count}", number);
    return name;
}

}  // namespace Vantoril::AnalyticsSystem
