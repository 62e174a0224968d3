/*
 * Plays a recorded timeline back to the game. The constructor splits it into one ordered list of
 * events and one queue of answers per question. DeliverDue sets the current frame and raises what
 * is due, while Answer takes the next recorded reply, whatever its frame. Any mismatch with the
 * recording is counted and play goes on; Through tells whether everything recorded was used.
 */
#include "framework/ads/ScriptedMediation.hpp"

#include <utility>

#include "platform/log/Log.hpp"

namespace Vantoril::AdsSystem {

namespace {
// Log the first few: one divergence makes many.
constexpr std::size_t kDivergencesLogged = 5;
}  // namespace

ScriptedMediation::ScriptedMediation(AdTimeline recorded) {
    for (AdHappening& happening : recorded) {
        if (IsAdQuestion(happening.what))
            answers[happening.what].push_back(std::move(happening));
        else
            events.push_back(std::move(happening));
    }
}

void ScriptedMediation::Initialize(std::function<void()> onCompleted) {
    if (onCompleted) onCompleted();
}

void ScriptedMediation::DeliverDue(std::uint64_t now) {
    frame = now;
    for (; nextEvent < events.size(); ++nextEvent) {
        const AdHappening& happening = events[nextEvent];
        // Relies on the recording being in frame order: the first event of a later frame ends the
        // search.
        if (happening.frame > frame) return;
        if (IsAdErrorEvent(happening.what)) {
            auto& event = *AdErrorEventNamed(*this, happening.what);
            // An event without a listener is kept and holds back those behind it, which preserves
            // their order. Recorded in frame 10 but first listened to in frame 12, it is raised in
            // 12 and reported as a divergence.
            if (event.Count() == 0) return;
            event.Raise(happening.error);
        } else {
            auto* event = AdEventNamed(*this, happening.what);
            if (!event || event->Count() == 0) return;
            event->Raise();
        }
        if (happening.frame != frame)
            Diverged(happening.what + " of frame " + std::to_string(happening.frame) +
                     " raised in frame " + std::to_string(frame) + ", when it was listened to");
    }
}

bool ScriptedMediation::Listened() const {
    // The name lookup needs a mutable object; only listener counts are read through it.
    auto& self = const_cast<ScriptedMediation&>(*this);
    for (const std::string_view name : AdEventNames())
        if (AdEventNamed(self, name)->Count() > 0) return true;
    for (const std::string_view name : AdErrorEventNames())
        if (AdErrorEventNamed(self, name)->Count() > 0) return true;
    return false;
}

bool ScriptedMediation::Through() const {
    if (nextEvent < events.size()) return false;
    // A used-up queue stays in the map, so each queue is tested rather than the map itself.
    for (const auto& [question, queue] : answers)
        if (!queue.empty()) return false;
    return true;
}

bool ScriptedMediation::Answer(const char* question) {
    const auto queue = answers.find(question);
    if (queue != answers.end() && !queue->second.empty()) {
        // Copied out because the pop destroys the queue's entry. The answer is used even if its
        // frame differs, which keeps later answers in step.
        const AdHappening happening = queue->second.front();
        queue->second.pop_front();
        if (happening.frame != frame)
            Diverged(std::string(question) + " asked in frame " + std::to_string(frame) +
                     ", where the play asked it in frame " + std::to_string(happening.frame));
        return happening.answer;
    }
    // With no recorded answer left, false keeps the game from showing an ad the recording knows
    // nothing of.
    Diverged(std::string(question) + " asked in frame " + std::to_string(frame) +
             " more often than the play asked it");
    return false;
}

bool ScriptedMediation::IsInterstitialAvailable() {
    return Answer("IsInterstitialAvailable");
}

bool ScriptedMediation::IsRewardedAvailable() {
    return Answer("IsRewardedAvailable");
}

void ScriptedMediation::Diverged(const std::string& what) {
    // Counting continues after the fifth message; the sixth and later ones are just not logged.
    if (++divergences <= kDivergencesLogged)
        Platform::Log::Warning("Recorded advertising: " + what +
                               "; the replay is no longer the play");
}

}  // namespace Vantoril::AdsSystem
