// The local remote-config service: defaults, remote values from the data
// directory, continuations handed to the main thread, and conversions.
#include "platform/sdk/RemoteConfigService.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/files/DataDirectory.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "platform/log/Log.hpp"

using namespace Platform;

namespace {

// The dispatcher's lambda points back into this fixture, so a service must not outlive it. The
// tests keep their service as a local of the test body, which is destroyed before the fixture's
// members.
class RemoteConfigServiceTest : public ::testing::Test {
protected:
    void SetUp() override { DataDirectory::SetOverride(scratch.Path()); }
    // The override is set through a static call and would otherwise stay in force after the
    // scratch directory is gone.
    void TearDown() override { DataDirectory::ClearOverride(); }

    // Stands in for the main thread: continuations wait here until Pump.
    MainThreadDispatcher Dispatcher() {
        return [this](std::function<void()> action) {
            {
                // The inner block releases the mutex before the notification, so a woken waiter
                // does not run straight into a held lock.
                std::lock_guard guard(mutex);
                queued.push_back(std::move(action));
                // This total never goes down, unlike the queue's size, so pumping does not disturb
                // a wait for it.
                ++handedOver;
            }
            handed.notify_all();
        };
    }
    // Waits, a second at most, until the service has handed over `count`
    // continuations in all.
    bool WaitUntilHandedOver(int count) {
        // The result is the predicate's value when the wait ends, so a timeout gives false. The
        // predicate is also tested before sleeping, so a hand-over that came earlier is not
        // missed.
        std::unique_lock lock(mutex);
        return handed.wait_for(lock, std::chrono::seconds(1), [&] { return handedOver >= count; });
    }
    // Runs queued continuations on this thread until `done` holds.
    bool PumpUntil(const bool& done) {
        // The flag is taken by reference because the continuations run below are what set it. It
        // can be a plain bool, as they run on this same thread. Each round runs one continuation
        // or sleeps a millisecond, so a continuation that never comes ends the loop after 2000
        // rounds instead of hanging the test.
        for (int i = 0; i < 2000 && !done; ++i) {
            std::function<void()> next;
            {
                std::lock_guard guard(mutex);
                if (!queued.empty()) {
                    // The action is moved out under the lock but run after its release. An action
                    // that called the dispatcher on this thread would otherwise block on a mutex
                    // it already holds.
                    next = std::move(queued.front());
                    queued.pop_front();
                }
            }
            if (next)
                next();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done;
    }
    // Defaults of 4 and 60, then a fetch; returns whether it activated anything.
    bool RegisterAndFetch(RemoteConfigService& service) {
        bool registered = false;
        service.SetDefaultsAsync({{"fs_level", std::int64_t{4}}, {"fs_interval", 60.0}},
                                 [&] { registered = true; });
        EXPECT_TRUE(PumpUntil(registered));
        // Two flags are needed because false is a valid result of a fetch: one tells that the
        // continuation ran, the other what it was given.
        bool fetched = false, activated = false;
        service.FetchAndActivateAsync([&](bool result) {
            fetched = true;
            activated = result;
        });
        EXPECT_TRUE(PumpUntil(fetched));
        return activated;
    }
    void WriteRemote(const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // before a service reads it. Writing again replaces the earlier content.
        std::ofstream(scratch.Path() / RemoteConfigService::kFileName) << text;
    }

    Testing::ScratchDirectory scratch;
    std::mutex mutex;
    std::condition_variable handed;
    std::deque<std::function<void()>> queued;
    int handedOver = 0;
    RemoteConfigServiceSettings fast{0.0};
};

TEST_F(RemoteConfigServiceTest, WithoutAFileTheDefaultsAreInForce) {
    RemoteConfigService service(Dispatcher(), fast);
    // False here means that nothing was activated; the helper checks separately that the fetch did
    // complete.
    EXPECT_FALSE(RegisterAndFetch(service));
    EXPECT_EQ(service.GetValue("fs_level").LongValue(), 4);
    EXPECT_EQ(service.GetValue("fs_level").Source(), RemoteValueSource::Default);
    EXPECT_EQ(service.GetValue("fs_interval").DoubleValue(), 60.0);
    // A name with neither a default nor a remote value is no error: it reads as 0 and is marked
    // Static.
    EXPECT_EQ(service.GetValue("unknown").Source(), RemoteValueSource::Static);
    EXPECT_EQ(service.GetValue("unknown").LongValue(), 0);
}

TEST_F(RemoteConfigServiceTest, RemoteValuesReplaceTheDefaultsTheyName) {
    // The interval is written as an integer yet must read as the double 45.0, and the greeting has
    // no default at all.
    WriteRemote(R"({"fs_interval": 45, "greeting": "hi"})");
    RemoteConfigService service(Dispatcher(), fast);
    EXPECT_TRUE(RegisterAndFetch(service));
    EXPECT_EQ(service.GetValue("fs_interval").DoubleValue(), 45.0);
    EXPECT_EQ(service.GetValue("fs_interval").Source(), RemoteValueSource::Remote);
    EXPECT_EQ(service.GetValue("fs_level").LongValue(), 4);
    EXPECT_EQ(service.GetValue("greeting").StringValue(), "hi");
}

TEST_F(RemoteConfigServiceTest, AMalformedFileIsNamedAndTheValuesInForceStay) {
    WriteRemote(R"({"fs_level": 1})");
    RemoteConfigService service(Dispatcher(), fast);
    ASSERT_TRUE(RegisterAndFetch(service));
    WriteRemote(R"([1, 2)");
    // Capturing starts after the good fetch, so the single error expected below belongs to the
    // malformed file.
    LogCapture log;
    EXPECT_FALSE(RegisterAndFetch(service));
    // The helper has registered the default of 4 a second time, yet the 1 from the first fetch
    // still wins over it.
    EXPECT_EQ(service.GetValue("fs_level").LongValue(), 1);
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    const std::string file = (scratch.Path() / RemoteConfigService::kFileName).string();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the parser's own wording open.
    EXPECT_EQ(errors[0].rfind("Remote settings " + file + " is malformed: ", 0), 0u) << errors[0];
}

TEST_F(RemoteConfigServiceTest, ContinuationsWaitForTheMainThread) {
    RemoteConfigService service(Dispatcher(), fast);
    std::thread::id ranOn;
    bool done = false;
    service.SetDefaultsAsync({}, [&] {
        ranOn = std::this_thread::get_id();
        done = true;
    });
    // The service is done with it and has handed it over, yet it has not
    // run: nothing runs until the main thread takes it.
    ASSERT_TRUE(WaitUntilHandedOver(1));
    EXPECT_FALSE(done);
    ASSERT_TRUE(PumpUntil(done));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(RemoteConfigValueTest, ConversionsFollowTheKindOfTheValue) {
    struct Case {
        RemoteConfigValue::Data data;
        bool longOk;
        std::int64_t longValue;
        bool doubleOk;
        double doubleValue;
    };
    // A string converts only if the whole of it is a number, so "12abc" fails. An integer also
    // reads as a double, but 4.5 is not cut down to 4, and a bool converts to neither.
    const Case cases[] = {
        {std::int64_t{7}, true, 7, true, 7.0},
        {4.5, false, 0, true, 4.5},
        {std::string("12"), true, 12, true, 12.0},
        {std::string("1.25"), false, 0, true, 1.25},
        {std::string("abc"), false, 0, false, 0},
        {std::string("12abc"), false, 0, false, 0},
        {true, false, 0, false, 0},
        // Numbers to from_chars, but no interval or level means them.
        {std::string("nan"), false, 0, false, 0},
        {std::string("-inf"), false, 0, false, 0},
        {std::string("infinity"), false, 0, false, 0},
    };
    for (const auto& c : cases) {
        const RemoteConfigValue value("fs_level", c.data, RemoteValueSource::Remote);
        // The trace label needs the text form of the value, so that conversion has to work even
        // for the kinds that refuse both numeric ones.
        SCOPED_TRACE(value.StringValue());
        if (c.longOk)
            EXPECT_EQ(value.LongValue(), c.longValue);
        else
            EXPECT_THROW(value.LongValue(), RemoteConfigError);
        if (c.doubleOk)
            EXPECT_EQ(value.DoubleValue(), c.doubleValue);
        else
            EXPECT_THROW(value.DoubleValue(), RemoteConfigError);
    }
    try {
        RemoteConfigValue("fs_level", 4.5, RemoteValueSource::Remote).LongValue();
        // Reached only if no exception was thrown; it ends the test there.
        FAIL();
    } catch (const RemoteConfigError& error) {
        EXPECT_STREQ(error.what(), "Remote setting \"fs_level\" is 4.5, not an integer");
    }
}

}  // namespace
