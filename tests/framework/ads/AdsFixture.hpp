#pragma once
// The advertising facade over a fake adapter and fake analytics services, in
// a data directory of its own (the show counters are stored), with the
// persistent runner and the main-thread queue running.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/ads/Ads.hpp"
#include "framework/ads/FakeMediation.hpp"
#include "framework/analytics/AnalyticsFixture.hpp"
#include "framework/core/EventDispatcher.hpp"
#include "framework/core/MainThreadRunner.hpp"
#include "framework/core/Runner.hpp"
#include "framework/data/GameData.hpp"
#include "platform/time/Time.hpp"

namespace Testing {

class AdsTest : public AnalyticsTest {
protected:
    using Ads = Vantoril::AdsSystem::Ads;
    using EventType = Vantoril::Observer::EventType;

    void SetUp() override {
        AnalyticsTest::SetUp();
        Vantoril::DataStorage::GameData::ResetStorage();
        auto adapter = std::make_unique<FakeMediation>();
        mediation = adapter.get();
        Ads::Reset(std::move(adapter));
        Vantoril::GameCore::Runner::Instance();
        Vantoril::GameCore::MainThreadRunner::Instance();
        for (auto type : {EventType::AdsShowing, EventType::AdsClosed})
            Vantoril::Observer::EventDispatcher::AddListener(
                type,
                Vantoril::Observer::EventListener(
                    this, "bus", [this](EventType t, const std::any&) {
                        trace.push_back(t == EventType::AdsShowing ? "AdsShowing" : "AdsClosed");
                    }));
        StepFrames(1);
    }
    void TearDown() override {
        Ads::Reset();
        Vantoril::DataStorage::GameData::ResetStorage();
        AnalyticsTest::TearDown();
    }

    // LoadAll with the fourth level's parameters, then forgets what it sent.
    void LoadAll() {
        Ads::LoadAll(LevelParams());
        mediation->calls.clear();
        fakes.appEvents->Clear();
    }
    // Lets the queued handlers run, one per frame.
    void RunHandlers(int count = 1) { StepFrames(count); }
    // Steps whole seconds of game time (and real time).
    void PassSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 4), 0.25f); }
    // Steps quarter seconds until the game clock has reached gameSeconds.
    void PassUntil(double gameSeconds) {
        while (Platform::Time::GameTime() < gameSeconds) StepFrames(1, 0.25f);
    }

    FakeMediation* mediation = nullptr;
    std::vector<std::string> trace;  // the bus, and whatever tests add
};

}  // namespace Testing
