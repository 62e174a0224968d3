#pragma once
// The game's one entry to persistence: the storage "data.dat" in the data
// directory, created (and read) at the first use of anything here. Setters
// change memory only; Save() writes the file, in the background. Main
// thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/data/DataStorage.hpp"
#include "framework/data/GameDataKeys.hpp"

namespace Vantoril::DataStorage {

class GameData {
public:
    static constexpr const char* kFileName = "data.dat";

    // Setting the star total dispatches StarChanged with the new total (an
    // int32), also when it did not change.
    static std::int32_t Star();
    static void SetStar(std::int32_t value);
    static std::int32_t LevelWinCount();
    static void SetLevelWinCount(std::int32_t value);
    static std::int32_t RewardedCount();
    static void SetRewardedCount(std::int32_t value);
    static std::int32_t InterstitialCount();
    static void SetInterstitialCount(std::int32_t value);
    // Seconds, stored as int64 ticks of 100 ns (truncated toward zero).
    static double LastLoginTime();
    static void SetLastLoginTime(double seconds);
    static double LastActiveTime();
    static void SetLastActiveTime(double seconds);
    static bool Music();
    static void SetMusic(bool on);
    static bool Sound();
    static void SetSound(bool on);
    static bool Vibration();
    static void SetVibration(bool on);

    template <class T>
    static T Get(std::string_view key, T defaultValue) {
        return Storage().Get<T>(key, std::move(defaultValue));
    }
    static std::string Get(std::string_view key, const char* defaultValue) {
        return Storage().Get(key, defaultValue);
    }
    template <class T>
    static void Set(std::string key, T data) {
        Storage().Set<T>(std::move(key), std::move(data));
    }

    static void Load(IDataPersistent& target, bool root) { Storage().Load(target, root); }
    static void Store(IDataPersistent& target, bool root) { Storage().Store(target, root); }
    // Takes a snapshot of the content and returns before the file is
    // written, so that a save point costs a frame no wait for the disk.
    // Content that cannot be encoded is raised here; a failed write is
    // logged with the file's name and raised by the next Flush.
    static void Save() { Storage().SaveInBackground(); }
    // Returns once every save is on the disk; raises the failure of the
    // last one when it did not get there.
    static void Flush() { Storage().Flush(); }
    // Waits for the saves under way, if there is a store, raising nothing:
    // for readers of the file itself.
    static void WaitForSaves();

    // The store, created on first use.
    static DataStorage& Storage();
    // Forgets the store without saving, so the next use reads the file again
    // (tests; a change of data directory). Saves already made are waited for.
    static void ResetStorage();
};

}  // namespace Vantoril::DataStorage
