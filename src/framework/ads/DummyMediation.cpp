/*
 * Runs the completion and the rewarded events inside the call itself, so callers must expect their
 * handlers before it returns.
 */
#include "framework/ads/DummyMediation.hpp"

namespace Vantoril::AdsSystem {

void DummyMediation::Initialize(std::function<void()> onCompleted) {
    if (onCompleted) onCompleted();
}

void DummyMediation::ShowRewarded() {
    OnRewardedUserEarnedReward.Raise();
    OnRewardedClosed.Raise();
}

}  // namespace Vantoril::AdsSystem
