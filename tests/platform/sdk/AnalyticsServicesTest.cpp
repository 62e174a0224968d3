// The local analytics services: one JSON line per call in their journals,
// and completions that come from the services' own threads.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/DataDirectory.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/AppEventsService.hpp"
#include "platform/sdk/AttributionService.hpp"
#include "platform/sdk/SocialService.hpp"

using nlohmann::json;
using namespace Platform;

namespace {

// Each test gets its own scratch folder as the data directory, so journals start out empty and no
// test sees another's lines.
class AnalyticsServicesTest : public ::testing::Test {
protected:
    void SetUp() override { DataDirectory::SetOverride(scratch.Path()); }
    void TearDown() override { DataDirectory::ClearOverride(); }

    // Reads a journal back as one JSON value per line. A file that does not exist gives an empty
    // list, and a line that is not valid JSON throws and fails the test.
    std::vector<json> Journal(const char* file) const {
        std::vector<json> lines;
        std::ifstream in(scratch.Path() / "analytics" / file);
        for (std::string line; std::getline(in, line);) {
            json parsed = json::parse(line);
            EXPECT_TRUE(parsed.contains("time")) << line;
            // The time differs on each run, so it is checked for presence and then removed to let
            // the rest be compared exactly. Only the line's own member goes: an event parameter
            // named "time" sits deeper, in the parameters array, and stays.
            parsed.erase("time");
            lines.push_back(std::move(parsed));
        }
        return lines;
    }

    // Waits for a completion that another thread signals.
    struct Signal {
        std::mutex mutex;
        std::condition_variable done;
        // Remembers a completion that fired before anyone waited, which the condition variable
        // alone would lose.
        bool fired = false;
        std::thread::id thread;
        void Fire() {
            std::lock_guard guard(mutex);
            fired = true;
            // Stored under the mutex before the waiter is woken, so once Wait has returned true
            // the test can read it without locking.
            thread = std::this_thread::get_id();
            done.notify_all();
        }
        // Returns at once if already fired, and false after two seconds without a signal.
        bool Wait() {
            std::unique_lock lock(mutex);
            return done.wait_for(lock, std::chrono::seconds(2), [&] { return fired; });
        }
    };

    // Zeros keep the tests quick. A test that needs a delay copies this and raises the one value.
    AnalyticsServiceSettings fast{0.0, 0.0};
    Testing::ScratchDirectory scratch;
};

TEST_F(AnalyticsServicesTest, AppEventsAreWrittenWithTheirParametersAndKinds) {
    AppEventsService service(fast);
    service.LogEvent("level_start");
    // The argument types decide the kind that is written: std::int64_t gives "integer", 12.5 gives
    // "double" and std::string gives "string". The event above has no parameters, and its line has
    // no "parameters" member at all.
    service.LogEvent("level_end",
                     {{"level", std::string("3")}, {"stars", std::int64_t{2}}, {"time", 12.5}});
    EXPECT_EQ(
        Journal(AppEventsService::kFileName),
        (std::vector<json>{json::parse(R"({"call": "LogEvent", "name": "level_start"})"),
                           json::parse(R"({"call": "LogEvent", "name": "level_end", "parameters": [
            {"name": "level", "type": "string", "value": "3"},
            {"name": "stars", "type": "integer", "value": 2},
            {"name": "time", "type": "double", "value": 12.5}]})")}));
}

TEST_F(AnalyticsServicesTest, TheDependencyCheckFinishesOnTheServicesThread) {
    // Two statuses, so that a service reporting a fixed answer would fail one of the rounds.
    for (auto status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        SCOPED_TRACE(ToString(status));
        AppEventsService service(fast, status);
        Signal signal;
        DependencyStatus reported{};
        service.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
            // Must be set before Fire, which is what lets the test go on to read it.
            reported = s;
            signal.Fire();
        });
        // Stops the test on a timeout, since neither the status nor the thread would have been
        // set.
        ASSERT_TRUE(signal.Wait());
        EXPECT_NE(signal.thread, std::this_thread::get_id());
        EXPECT_EQ(reported, status);
    }
}

TEST_F(AnalyticsServicesTest, AttributionWritesTheTokenAsTheEventsIdentity) {
    AttributionService service;
    service.TrackEvent({"m2hwxr"});
    EXPECT_EQ(Journal(AttributionService::kFileName),
              (std::vector<json>{json::parse(R"({"call": "TrackEvent", "token": "m2hwxr"})")}));
}

TEST_F(AnalyticsServicesTest, TheSocialServiceBecomesReadyLaterOnItsOwnThread) {
    AnalyticsServiceSettings slow = fast;
    // Leaves time for the check that the service is not ready yet. Without a delay the completion
    // could win that race.
    slow.socialInitializeSeconds = 0.05;
    SocialService service(slow);
    Signal signal;
    service.Initialize([&] {
        // Called from inside the completion, so its line follows the one for Initialize. The
        // signal fires last, so both lines are written by the time the journal is read.
        service.ActivateApp();
        signal.Fire();
    });
    EXPECT_FALSE(service.IsInitialized());
    ASSERT_TRUE(signal.Wait());
    EXPECT_TRUE(service.IsInitialized());
    EXPECT_NE(signal.thread, std::this_thread::get_id());
    EXPECT_EQ(Journal(SocialService::kFileName),
              (std::vector<json>{json::parse(R"({"call": "Initialize"})"),
                                 json::parse(R"({"call": "ActivateApp"})")}));
}

TEST_F(AnalyticsServicesTest, AJournalThatCannotBeWrittenIsReportedOnce) {
    // A plain file takes the folder's name, so the journal's folder cannot be created.
    std::ofstream(scratch.Path() / "analytics") << "a file where the folder should be";
    LogCapture log;
    AttributionService service;
    service.TrackEvent({"m2hwxr"});
    // Fails as the first did but adds no second error; otherwise each event of a session would
    // repeat it.
    service.TrackEvent({"c4fjut"});
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Finding the text at position 0 means the message starts with it; the reason that follows is
    // left open.
    EXPECT_EQ(errors[0].rfind("Analytics journal attribution.jsonl: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[0].find("m2hwxr"), std::string::npos);
}

// The journals tell what the player did; they are as private as the save.
TEST_F(AnalyticsServicesTest, JournalsArePrivateAndNeverWrittenThroughALink) {
    AttributionService service;
    service.TrackEvent({"m2hwxr"});
    struct stat info {};
    ASSERT_EQ(::stat((scratch.Path() / "analytics" / AttributionService::kFileName).c_str(), &info),
              0);
    // The mask drops the file type bits and keeps the permissions: 0600 is read and write for the
    // owner and nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const auto victim = scratch.Path() / "victim";
    std::ofstream(victim) << "untouched";
    // The link has to be in place before the service first writes. Its folder already exists
    // because the attribution event above created it.
    std::filesystem::create_symlink(victim,
                                    scratch.Path() / "analytics" / AppEventsService::kFileName);
    LogCapture log;
    AppEventsService events(fast);
    events.LogEvent("level_start");
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
    // The refused write is reported as an error and not dropped in silence.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

}  // namespace
