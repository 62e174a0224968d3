// Starting the providers: the launch's completion runs once, on the main
// thread, after the slowest provider, whatever threads they report from.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "framework/analytics/Analytics.hpp"
#include "framework/analytics/AnalyticsFixture.hpp"

using Platform::DependencyStatus;
using Platform::LogLevel;
using Vantoril::AnalyticsSystem::Analytics;
using Vantoril::AnalyticsSystem::IAnalytics;

namespace {

// These tests start Analytics over fakes that report ready when the test tells them to, through
// FinishCheck for app events and FinishInitialize for the social service. That puts the order and
// the thread of the reports in the test's hands. The completion passed to Initialize is expected
// during a later StepFrames, so each test steps frames before it counts the runs. LoggedReady
// counts the matching log lines separately, since the log and the completion can differ in number.
class InitializeTest : public Testing::AnalyticsTest {
protected:
    int LoggedReady() const {
        int n = 0;
        // Each comparison adds 0 or 1, and only a line equal to the whole text counts.
        for (const auto& line : log.Texts(LogLevel::Info)) n += line == "Analytics initialized!";
        return n;
    }
};

TEST_F(InitializeTest, CompletionRunsOnceOnTheMainThreadWhenProvidersFinishOnOtherThreads) {
    const auto mainThread = std::this_thread::get_id();
    // Forty rounds give the two threads many chances to interleave differently. Providers are
    // installed anew and the log is cleared each time, so the expected counts stay at one per
    // round.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        fakes.Install();
        log.Clear();
        // Atomic, so that a completion run on the wrong thread shows up as a failed expectation
        // and not as a data race.
        std::atomic<int> runs{0};
        std::atomic<bool> onMain{false};
        Analytics::Initialize([&] {
            ++runs;
            onMain = std::this_thread::get_id() == mainThread;
        });
        // The two slow providers report at the same moment from two threads.
        std::barrier start(2);
        std::thread check([&] {
            start.arrive_and_wait();
            fakes.appEvents->FinishCheck();
        });
        std::thread social([&] {
            start.arrive_and_wait();
            fakes.social->FinishInitialize();
        });
        check.join();
        social.join();
        // Both threads are joined but no frame has been stepped, so zero here means that neither
        // report ran the completion itself.
        EXPECT_EQ(runs.load(), 0);  // handed to the main thread, not run over there
        StepFrames(2);
        EXPECT_EQ(runs.load(), 1);
        EXPECT_TRUE(onMain.load());
        EXPECT_EQ(LoggedReady(), 1);
    }
}

TEST_F(InitializeTest, CompletionWaitsForTheSlowestProvider) {
    int runs = 0;
    Analytics::Initialize([&] { ++runs; });
    fakes.social->FinishInitialize();
    // Several frames pass with one provider still outstanding, which shows that the wait ends on
    // its report and not after some number of frames.
    StepFrames(3);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(LoggedReady(), 0);
    fakes.appEvents->FinishCheck();
    StepFrames(1);
    EXPECT_EQ(runs, 1);
    // The social service was told the app is active before it reported ready.
    EXPECT_EQ(fakes.social->Activations(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Social SDK initialized"));
}

// A provider that reports ready twice.
class Stuttering final : public IAnalytics {
public:
    // Both reports are made synchronously, before Initialize returns.
    void Initialize(std::function<void()> onCompleted) override {
        onCompleted();
        onCompleted();
    }
    void LogEvent(const std::string&, const Param&) override {}
};

TEST_F(InitializeTest, ASurplusReadyReportOnlyLogsAgain) {
    std::vector<std::unique_ptr<IAnalytics>> providers;
    providers.push_back(std::make_unique<Stuttering>());
    // As the sole provider, its first report already completes the set, and the second is surplus:
    // one run of the completion, two log lines.
    Analytics::Reset(std::move(providers));
    int runs = 0;
    Analytics::Initialize([&] { ++runs; });
    StepFrames(3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(LoggedReady(), 2);
}

TEST_F(InitializeTest, DependencyCheckOutcomeIsLoggedAndTheProviderIsReadyEitherWay) {
    struct Case {
        DependencyStatus status;
        LogLevel level;
        const char* line;
        int instances;
    };
    const Case cases[] = {
        {DependencyStatus::Available, LogLevel::Info,
         "App-events analytics: dependency check finished", 1},
        {DependencyStatus::UnavailableUpdateRequired, LogLevel::Error,
         "App-events analytics: could not resolve all dependencies: UnavailableUpdateRequired", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // New fakes for each case, so that InstancesTaken and Names hold this case's calls alone.
        // The log is not cleared, which is harmless because the two cases look for different
        // lines.
        fakes = {};
        fakes.Install();
        int runs = 0;
        Analytics::Initialize([&] { ++runs; });
        fakes.social->FinishInitialize();
        // The check finishes on another thread, joined within the same statement, so the report
        // has been made before the frame is stepped.
        std::thread([&] { fakes.appEvents->FinishCheck(c.status); }).join();
        StepFrames(1);
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(log.Contains(c.level, c.line));
        EXPECT_EQ(fakes.appEvents->InstancesTaken(), c.instances);
        // Reports still reach the service after a failed check.
        Analytics::OnLevelStart(0, nullptr);
        EXPECT_EQ(fakes.appEvents->Names(), (std::vector<std::string>{"level_start"}));
    }
}

}  // namespace
