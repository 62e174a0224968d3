/*
 * Stands in for the app-events, attribution and social services, so that a test can drive the
 * analytics facade and read back what came out. Install builds the providers over the fakes and
 * hands them to Analytics::Reset; calls on the facade then end up as events, tokens and activation
 * counts in the fakes. FakeAppEvents and FakeSocial park the callback of their start, and nothing
 * completes until the test calls FinishCheck or FinishInitialize. Each fake guards its state with
 * its own mutex and returns copies, so a test may read while another thread still sends.
 */
#pragma once
// Services that remember what the analytics providers sent them, and the
// three providers built over them in the facade's order. Completions of the
// asynchronous starts are held until a test releases them, on whichever
// thread it likes.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/analytics/Analytics.hpp"
#include "framework/analytics/AppEventsAnalytics.hpp"
#include "framework/analytics/AttributionAnalytics.hpp"
#include "framework/analytics/SocialAnalytics.hpp"
#include "platform/sdk/BuildSettings.hpp"
#include "platform/sdk/IAppEventsService.hpp"
#include "platform/sdk/IAttributionService.hpp"
#include "platform/sdk/ISocialService.hpp"

namespace Testing {

struct SentEvent {
    std::string name;
    // Absent for a bare event; otherwise (name, text) in the order sent.
    std::optional<std::vector<std::pair<std::string, std::string>>> parameters;

    std::string Parameter(const std::string& key) const {
        if (parameters)
            for (const auto& [k, v] : *parameters)
                if (k == key) return v;
        return "<none>";
    }
};

class FakeAppEvents final : public Platform::IAppEventsService {
public:
    void CheckAndFixDependenciesAsync(
        std::function<void(Platform::DependencyStatus)> onFinished) override {
        std::lock_guard guard(mutex);
        // Only one callback is held: a second start before FinishCheck replaces the first, which
        // is then never called.
        pendingCheck = std::move(onFinished);
    }
    Platform::AppInstance DefaultInstance() override {
        std::lock_guard guard(mutex);
        ++instancesTaken;
        return {"[DEFAULT]"};
    }
    void LogEvent(const std::string& name) override {
        std::lock_guard guard(mutex);
        events.push_back({name, std::nullopt});
    }
    void LogEvent(const std::string& name,
                  const std::vector<Platform::AppEventParameter>& list) override {
        std::vector<std::pair<std::string, std::string>> texts;
        // Accepts text parameters only, since std::get throws on a variant that holds another
        // type. The conversion runs before the lock and the push, so such an event leaves no entry
        // behind.
        for (const auto& p : list) texts.emplace_back(p.name, std::get<std::string>(p.value));
        std::lock_guard guard(mutex);
        events.push_back({name, std::move(texts)});
    }

    // Finishes the dependency check on the calling thread.
    void FinishCheck(Platform::DependencyStatus status = Platform::DependencyStatus::Available) {
        std::function<void(Platform::DependencyStatus)> finish;
        {
            std::lock_guard guard(mutex);
            // The callback is taken out under the lock but called after the lock is gone, because
            // it may come straight back into DefaultInstance or LogEvent, and the mutex is not
            // recursive. Leaving nullptr behind makes a second FinishCheck do nothing.
            finish = std::exchange(pendingCheck, nullptr);
        }
        if (finish) finish(status);
    }
    std::vector<SentEvent> Events() const {
        std::lock_guard guard(mutex);
        return events;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Takes no lock here: Events() locks and returns a copy, and locking around it would
        // deadlock on the same mutex. The temporary copy lives until the loop ends.
        for (const auto& e : Events()) names.push_back(e.name);
        return names;
    }
    void Clear() {
        std::lock_guard guard(mutex);
        events.clear();
    }
    int InstancesTaken() const {
        std::lock_guard guard(mutex);
        return instancesTaken;
    }

private:
    mutable std::mutex mutex;
    std::function<void(Platform::DependencyStatus)> pendingCheck;
    std::vector<SentEvent> events;
    int instancesTaken = 0;
};

class FakeAttribution final : public Platform::IAttributionService {
public:
    void TrackEvent(const Platform::AttributionEvent& event) override {
        std::lock_guard guard(mutex);
        // Only the token is kept; whatever else the event carries is dropped.
        tokens.push_back(event.token);
    }
    std::vector<std::string> Tokens() const {
        std::lock_guard guard(mutex);
        return tokens;
    }
    void Clear() {
        std::lock_guard guard(mutex);
        tokens.clear();
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> tokens;
};

class FakeSocial final : public Platform::ISocialService {
public:
    void Initialize(std::function<void()> onInitialized) override {
        std::lock_guard guard(mutex);
        pendingInitialize = std::move(onInitialized);
    }
    bool IsInitialized() const override {
        std::lock_guard guard(mutex);
        return initialized;
    }
    void ActivateApp() override {
        std::lock_guard guard(mutex);
        ++activations;
    }
    // Completes the initialisation on the calling thread.
    void FinishInitialize() {
        std::function<void()> finish;
        {
            std::lock_guard guard(mutex);
            finish = std::exchange(pendingInitialize, nullptr);
            // Set before the callback runs, so a callback that asks IsInitialized() already sees
            // true. It is set even when no start is pending, and never goes back to false.
            initialized = true;
        }
        if (finish) finish();
    }
    int Activations() const {
        std::lock_guard guard(mutex);
        return activations;
    }

private:
    mutable std::mutex mutex;
    std::function<void()> pendingInitialize;
    bool initialized = false;
    int activations = 0;
};

// The thirteen milestone tokens of this build, from its settings file.
inline Platform::BuildSettings ShippedBuildSettings() {
    return Platform::BuildSettings::LoadFile(std::string(LURKWOOD_ASSET_DIR) + "/" +
                                             Platform::BuildSettings::kFileName);
}

// The facade's three providers over fakes, installed in the facade.
struct FakeAnalytics {
    // The test keeps its own share of each fake, so the records stay readable after the providers
    // have been handed to the facade, and even after the facade drops them.
    std::shared_ptr<FakeAttribution> attribution = std::make_shared<FakeAttribution>();
    std::shared_ptr<FakeAppEvents> appEvents = std::make_shared<FakeAppEvents>();
    std::shared_ptr<FakeSocial> social = std::make_shared<FakeSocial>();

    // Without an argument the settings file is read again on each call. Calling Install twice
    // builds new providers over the same fakes, whose earlier records remain until Clear.
    void Install(const Platform::BuildSettings& settings = ShippedBuildSettings()) {
        using namespace Vantoril::AnalyticsSystem;
        std::vector<std::unique_ptr<IAnalytics>> providers;
        providers.push_back(std::make_unique<AttributionAnalytics>(attribution, settings));
        providers.push_back(std::make_unique<AppEventsAnalytics>(appEvents));
        providers.push_back(std::make_unique<SocialAnalytics>(social));
        Analytics::Reset(std::move(providers));
    }
};

}  // namespace Testing
