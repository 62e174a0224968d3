/*
 * Moves events from the inner adapter's threads to the main thread and logs them on the way.
 * Listeners attached in the constructor only append to the inbox under its lock; DeliverPending
 * empties it, stamps each entry with the current frame and raises the same-named event on this
 * object. Availability questions skip the inbox and enter the same timeline through Answer.
 */
#include "framework/ads/RecordingMediation.hpp"

#include <utility>

namespace Vantoril::AdsSystem {

RecordingMediation::RecordingMediation(std::unique_ptr<IMediation> adapter)
    : inner(std::move(adapter)) {
    // The listener keeps the name as a view, so the text behind it must be null-terminated and
    // outlive the listener; the inbox gets its own copy.
    for (const std::string_view name : AdEventNames())
        *AdEventNamed(*inner, name) += Platform::Listener<>(this, name.data(), [this, name] {
            std::lock_guard guard(inboxLock);
            inbox.push_back({std::string(name), {}});
        });
    for (const std::string_view name : AdErrorEventNames())
        *AdErrorEventNamed(*inner, name) += Platform::Listener<const std::string&>(
            this, name.data(), [this, name](const std::string& error) {
                std::lock_guard guard(inboxLock);
                inbox.push_back({std::string(name), error});
            });
}

RecordingMediation::~RecordingMediation() {
    inner->RemoveListenersOf(this);
    inner.reset();  // joins the inner adapter's threads while the inbox still exists
}

void RecordingMediation::DeliverPending(std::uint64_t now) {
    frame = now;
    std::vector<Arrival> due;
    {
        // The lock covers only the swap. A listener may load an ad from its handler, and an inner
        // adapter such as EditorMediation raises the result on this same thread: with the lock
        // still held that would deadlock. Such an event lands in the emptied inbox and waits for
        // the next frame.
        std::lock_guard guard(inboxLock);
        due.swap(inbox);
    }
    for (Arrival& arrival : due) {
        // What nobody listens to changed nothing, and a replay need not repeat it.
        if (IsAdErrorEvent(arrival.what)) {
            auto& event = *AdErrorEventNamed(*this, arrival.what);
            if (event.Count() == 0) continue;
            // Noted before the raise, so that questions a listener asks while handling the event
            // follow it in the timeline.
            timeline.push_back({frame, arrival.what, arrival.error, false});
            event.Raise(arrival.error);
        } else {
            auto& event = *AdEventNamed(*this, arrival.what);
            if (event.Count() == 0) continue;
            timeline.push_back({frame, arrival.what, {}, false});
            event.Raise();
        }
    }
}

// Repeated questions in one frame each get an entry, since the replay uses up one recorded answer
// per question.
bool RecordingMediation::Answer(const char* question, bool answer) {
    timeline.push_back({frame, question, {}, answer});
    return answer;
}

void RecordingMediation::Initialize(std::function<void()> onCompleted) {
    inner->Initialize(std::move(onCompleted));
}
void RecordingMediation::OnApplicationPaused(bool isPaused) {
    inner->OnApplicationPaused(isPaused);
}
void RecordingMediation::LoadBanner(BannerPosition bannerPosition) {
    inner->LoadBanner(bannerPosition);
}
void RecordingMediation::ShowBanner() {
    inner->ShowBanner();
}
bool RecordingMediation::IsInterstitialAvailable() {
    return Answer("IsInterstitialAvailable", inner->IsInterstitialAvailable());
}
void RecordingMediation::LoadInterstitial() {
    inner->LoadInterstitial();
}
void RecordingMediation::ShowInterstitial() {
    inner->ShowInterstitial();
}
bool RecordingMediation::IsRewardedAvailable() {
    return Answer("IsRewardedAvailable", inner->IsRewardedAvailable());
}
void RecordingMediation::LoadRewarded() {
    inner->LoadRewarded();
}
void RecordingMediation::ShowRewarded() {
    inner->ShowRewarded();
}

}  // namespace Vantoril::AdsSystem
