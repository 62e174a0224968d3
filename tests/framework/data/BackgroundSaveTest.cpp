// Saves in the background on the real disk: the file only ever moves
// forward, every way the game ends waits for the last save, and a write that
// fails is still told.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "StorageFixture.hpp"
#include "framework/data/StorageFormatError.hpp"
#include "platform/files/FileError.hpp"
#include "platform/files/FileSystem.hpp"

namespace {

using Platform::LogLevel;
using Vantoril::DataStorage::DataStorage;
using Vantoril::DataStorage::GameData;
using Vantoril::DataStorage::PersistentData;
using Vantoril::DataStorage::StorageCodec;
using Names = std::vector<std::string>;

class BackgroundSaveTest : public Testing::StorageTest {
protected:
    std::string SavedLine() const { return "Saving " + MainPath().string() + " successfully"; }
    std::string FailedLine() const { return "Saving " + MainPath().string() + " error "; }
    static std::int64_t Counter(const DataStorage& storage) {
        return storage.Get<std::int64_t>("counter", -1);
    }
};

TEST_F(BackgroundSaveTest, TheFileOnlyMovesForwardAndEndsWithTheLastSave) {
    constexpr std::int64_t kSaves = 300;
    std::atomic<bool> done{false};
    std::atomic<std::int64_t> backwards{-1};
    std::atomic<int> unreadable{0};
    // Reads the main file over and over while it is replaced.
    std::thread reader([&] {
        std::int64_t seen = -1;
        while (!done) {
            Platform::Bytes bytes;
            try {
                bytes = Platform::FileSystem::ReadFile(MainPath());
            } catch (const Platform::FileError&) {
                continue;  // between the move to the backup and the new file
            }
            try {
                const std::int64_t now =
                    StorageCodec::Decode(bytes)->Get<std::int64_t>("counter", -1);
                if (now < seen) backwards = now;
                seen = now;
            } catch (const std::exception&) {
                ++unreadable;
            }
        }
    });
    {
        DataStorage storage("data.dat");
        for (std::int64_t k = 1; k <= kSaves; ++k) {
            storage.Set("counter", k);
            // A filler that changes size, so a torn or stale file shows.
            storage.Set("filler", std::string(static_cast<std::size_t>(k * 37 % 5000), 'x'));
            if (k % 25 == 0)
                storage.Save();  // a waited-for save among the background ones
            else
                storage.SaveInBackground();
        }
        storage.Flush();
        EXPECT_EQ(Counter(DataStorage("data.dat")), kSaves);
    }
    done = true;
    reader.join();
    EXPECT_EQ(backwards.load(), -1) << "the file went back to save " << backwards.load();
    EXPECT_EQ(unreadable.load(), 0);
    EXPECT_EQ(Files(), Names{"data.dat"});
    const auto saved = log.Texts(LogLevel::Info);
    EXPECT_GE(saved.size(), kSaves / 25);
    EXPECT_LE(saved.size(), static_cast<std::size_t>(kSaves));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// Every way the store can go while a large save is still being written.
struct Ending {
    const char* name;
    std::function<void(std::unique_ptr<Vantoril::GameCore::GameServices>&)> end;
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class SaveAtTheEnd : public BackgroundSaveTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(SaveAtTheEnd, IsOnTheDiskWhenTheStoreIsGone) {
    // Large enough that its write and fsync outlast the return from Save.
    const std::string payload(24u << 20, 'p');
    GameData::Set("counter", std::int64_t{1});
    GameData::Save();
    GameData::Set("counter", std::int64_t{2});
    GameData::Set("payload", payload);
    GameData::Save();
    GetParam().end(services);

    // Read by its path: with the services gone, the data directory is no
    // longer the test's.
    EXPECT_EQ(Files(), Names{"data.dat"});
    const auto relaunched = StorageCodec::Decode(Testing::ReadBytes(MainPath()));
    EXPECT_EQ(relaunched->Get<std::int64_t>("counter", -1), 2);
    EXPECT_EQ(relaunched->Get("payload", "").size(), payload.size());
}

const Ending kEndings[] = {
    {"TheServicesEnd", [](auto& services) { services.reset(); }},
    {"TheStoreIsForgotten", [](auto&) { GameData::ResetStorage(); }},
    {"ItIsWaitedFor", [](auto&) { GameData::WaitForSaves(); }},
    {"ItIsFlushed", [](auto&) { GameData::Flush(); }},
};

INSTANTIATE_TEST_SUITE_P(Storage, SaveAtTheEnd, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackgroundSaveTest, AFailedWriteIsLoggedRaisedByFlushAndRetriedByTheNextSave) {
    DataStorage storage("data.dat");
    storage.Set("counter", std::int64_t{1});
    storage.Save();
    storage.Set("counter", std::int64_t{2});
    std::filesystem::create_directory(TemporaryPath());  // the temporary file cannot be made
    ASSERT_NO_THROW(storage.SaveInBackground()) << "the write is not the caller's to wait for";
    EXPECT_THROW(storage.Flush(), Platform::FileError);
    EXPECT_TRUE(ErrorStartsWith(FailedLine())) << "the line names the file";
    EXPECT_EQ(log.Texts(LogLevel::Info), Names{SavedLine()}) << "no success for the failed write";
    EXPECT_THROW(storage.Flush(), Platform::FileError) << "the file still lacks save 2";
    EXPECT_EQ(Counter(storage), 2) << "memory is untouched by the failure";

    std::filesystem::remove(TemporaryPath());
    storage.SaveInBackground();
    EXPECT_NO_THROW(storage.Flush());
    EXPECT_EQ(Counter(DataStorage("data.dat")), 2);
    EXPECT_EQ(Files(), Names{"data.dat"});
}

TEST_F(BackgroundSaveTest, ContentThatCannotBeEncodedIsRaisedByTheSaveItself) {
    DataStorage storage("data.dat");
    storage.Set("counter", std::int64_t{1});
    storage.Save();
    const auto saved = Testing::ReadBytes(MainPath());
    auto loop = std::make_shared<PersistentData>();
    loop->Set("self", loop);
    storage.Set("loop", loop);
    EXPECT_THROW(storage.SaveInBackground(), Vantoril::DataStorage::StorageFormatError);
    loop->Clear();  // breaks the cycle
    EXPECT_TRUE(ErrorStartsWith(FailedLine()));
    EXPECT_NO_THROW(storage.Flush()) << "nothing was handed to the writer";
    EXPECT_EQ(Testing::ReadBytes(MainPath()), saved);
}

}  // namespace
