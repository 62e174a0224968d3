/*
 * Holds back the completion of analytics, remote config and ads so that a launch can be advanced
 * one service at a time. A starting call writes its line to the journal and stores the callback it
 * was given, and Release later runs that callback. All three fakes can share one journal, which
 * outlives them and so also receives the lines written on destruction. Nothing is locked, so the
 * calls belong on one thread.
 */
#pragma once
// Outside services that answer only when a test lets them, all writing what
// was asked of them into one journal, so a test can read the launch order.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/ads/IMediation.hpp"
#include "framework/analytics/AnalyticsMoments.hpp"
#include "framework/analytics/IAnalytics.hpp"
#include "platform/sdk/IRemoteConfigService.hpp"
#include "platform/sdk/RemoteConfigValue.hpp"

namespace Testing {

using Journal = std::shared_ptr<std::vector<std::string>>;

// Answers `Initialize` when Release() is called; records moments by name,
// with the "location" and "level_id" they carried.
class HeldAnalytics final : public Vantoril::AnalyticsSystem::IAnalytics {
public:
    explicit HeldAnalytics(Journal journal) : journal(std::move(journal)) {}
    // The entry shows when the service was let go relative to the other journal lines.
    ~HeldAnalytics() override { journal->push_back("analytics.Destroyed"); }
    void Initialize(std::function<void()> onCompleted) override {
        journal->push_back("analytics.Initialize");
        pending = std::move(onCompleted);
    }
    void LogEvent(const std::string& eventName, const Param&) override {
        journal->push_back("analytics.LogEvent " + eventName);
    }
    void OnLoadInterstitial(const Param& param) override { Record("OnLoadInterstitial", param); }
    void OnLoadRewarded(const Param& param) override { Record("OnLoadRewarded", param); }
    void Release() {
        // The stored callback is emptied before it runs. A second Release, or one before
        // Initialize, therefore does nothing, and a callback that starts the service again does
        // not have its new callback wiped.
        if (auto done = std::exchange(pending, nullptr)) done();
    }

private:
    // Keys are written in a fixed order, and a null param, a missing key or a value that is not a
    // string is left out. With location "home" and level_id "3" the line ends in "OnLoadRewarded
    // location=home level_id=3".
    void Record(const char* moment, const Param& param) {
        std::string line = std::string("analytics.") + moment;
        for (const char* key : {"location", "level_id"})
            if (const auto* value = param ? param->TryGet(key) : nullptr)
                if (const auto* text = std::get_if<std::string>(value))
                    line += std::string(" ") + key + "=" + *text;
        journal->push_back(line);
    }
    Journal journal;
    std::function<void()> pending;
};

class HeldRemoteConfig final : public Platform::IRemoteConfigService {
public:
    explicit HeldRemoteConfig(Journal journal) : journal(std::move(journal)) {}
    ~HeldRemoteConfig() override { journal->push_back("remote.Destroyed"); }
    void SetDefaultsAsync(Platform::RemoteConfigDefaults, std::function<void()> next) override {
        journal->push_back("remote.SetDefaults");
        // Answers at once, so the fetch is the only step of this service that a test has to
        // release.
        next();
    }
    void FetchAndActivateAsync(std::function<void(bool)> next) override {
        journal->push_back("remote.FetchAndActivate");
        pending = std::move(next);
    }
    // Gives a default-made value for whatever key is asked, so callers fall back on what they do
    // with an empty answer.
    Platform::RemoteConfigValue GetValue(const std::string&) const override { return {}; }
    void Release() {
        // Reports false to the waiting fetch, so a launch has to carry on without newly fetched
        // values.
        if (auto done = std::exchange(pending, nullptr)) done(false);
    }

private:
    Journal journal;
    std::function<void(bool)> pending;
};

class HeldMediation final : public Vantoril::AdsSystem::IMediation {
public:
    explicit HeldMediation(Journal journal) : journal(std::move(journal)) {}
    ~HeldMediation() override { journal->push_back("ads.Destroyed"); }
    void Initialize(std::function<void()> onCompleted) override {
        journal->push_back("ads.Initialize");
        pending = std::move(onCompleted);
    }
    void OnApplicationPaused(bool) override {}
    void LoadBanner(Vantoril::AdsSystem::BannerPosition) override {
        // The position is not recorded, so a test can check that a banner was requested but not
        // where.
        journal->push_back("ads.LoadBanner");
    }
    void ShowBanner() override {}
    // No ad is ever available, and the Show calls leave no trace in the journal. Their absence
    // there says nothing about whether they were made.
    bool IsInterstitialAvailable() override { return false; }
    void LoadInterstitial() override { journal->push_back("ads.LoadInterstitial"); }
    void ShowInterstitial() override {}
    bool IsRewardedAvailable() override { return false; }
    void LoadRewarded() override { journal->push_back("ads.LoadRewarded"); }
    void ShowRewarded() override {}
    void Release() {
        if (auto done = std::exchange(pending, nullptr)) done();
    }

private:
    Journal journal;
    std::function<void()> pending;
};

}  // namespace Testing
