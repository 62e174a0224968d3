#pragma once
// One persisted key-value store: the content lives in memory and is written
// whole to one file of the data directory on Save(), and only then.
//
// The file is replaced through "<name>-tmp" and guarded by "<name>-bak", so
// a save cut off at any point leaves the old content or the new one. Written
// bytes are fsynced before they are renamed into place, and every rename is
// made durable, so this holds across a power cut as well as a crash.
//
// Loading never loses a file: a main file that cannot be read gives way to a
// readable backup, and whatever cannot be read is kept aside as
// "<name>-corrupt" (then "-corrupt-2", ...), which no save touches.
//
// A save in the background costs the calling thread only the encoding: the
// file steps and their fsyncs run on the store's writer thread, in the order
// of the saves, the newest of those still waiting replacing the others.
// The store's destruction waits for them.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/data/ConversionError.hpp"
#include "framework/data/IDataPersistent.hpp"
#include "framework/data/PersistentData.hpp"
#include "framework/data/StorageWriter.hpp"
#include "framework/data/Value.hpp"

namespace Vantoril::DataStorage {

class DataStorage {
public:
    // Resolves the paths in the data directory (creating it when missing;
    // a directory that cannot be created throws), recovers and loads.
    explicit DataStorage(std::string name);

    // Writes the whole content and returns once it is on the disk. A
    // failure is logged and raised to the caller; the content in memory is
    // untouched, so a later save retries.
    void Save();
    // Encodes the whole content now and leaves the writing to the writer
    // thread. Content that cannot be encoded is raised here, the files left
    // alone; a failed write is logged, naming the file, when it happens and
    // raised by the next Flush.
    void SaveInBackground();
    // Waits for the saves under way; raises the failure of the last one to
    // end when it did not reach the file.
    void Flush();
    // Waits for the saves under way without raising (their failures were
    // logged as they happened).
    void WaitForWrites() { writer.Wait(); }

    static std::filesystem::path GetPersistentDataPath();

    // The stored value, or null when the key is absent.
    Value operator[](std::string_view key) const;
    bool ContainsKey(std::string_view key) const { return data->ContainsKey(key); }
    void Remove(std::string_view key) { data->Remove(key); }
    void Clear() { data->Clear(); }

    // The value converted to T, or defaultValue when absent. A value that
    // cannot be converted raises ConversionError naming the file and the key.
    template <class T>
    T Get(std::string_view key, T defaultValue) const {
        try {
            return data->Get<T>(key, std::move(defaultValue));
        } catch (const ConversionError& error) {
            throw InFile(key, error);
        }
    }
    std::string Get(std::string_view key, const char* defaultValue) const {
        try {
            return data->Get(key, defaultValue);
        } catch (const ConversionError& error) {
            throw InFile(key, error);
        }
    }
    // Stores value with the kind of T (see ValueOf); a Value is stored as it is.
    template <class T>
    void Set(std::string key, T value) {
        data->Set(std::move(key), ValueOf(std::move(value)));
    }

    void Load(IDataPersistent& target, bool root) { data->Load(target, root); }
    void Store(IDataPersistent& target, bool root) { data->Store(target, root); }

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path BackupPath() const { return Suffixed("-bak"); }
    std::filesystem::path TemporaryPath() const { return Suffixed("-tmp"); }
    // Where the n-th damaged file is kept: "-corrupt", "-corrupt-2", ...
    std::filesystem::path CorruptPath(int n = 1) const;

    PersistentData& Data() { return *data; }
    const PersistentData& Data() const { return *data; }

private:
    std::filesystem::path Suffixed(std::string_view suffix) const;
    // "<file>: key "<key>": <what>", for a value the player cannot fix without knowing where.
    ConversionError InFile(std::string_view key, const ConversionError& error) const;

    // The bytes of the content now; a failure is logged and raised.
    std::vector<std::uint8_t> Encoded() const;
    // The file steps of a save, on whichever thread writes.
    void Write(const std::vector<std::uint8_t>& bytes) const;

    PersistentDataPtr Recover();
    PersistentDataPtr TryRead(const std::filesystem::path& file) const;
    void KeepAside(const std::filesystem::path& file) const;

    std::filesystem::path path;
    PersistentDataPtr data;
    // Last: its thread reads the paths above until it is gone.
    StorageWriter writer;
};

}  // namespace Vantoril::DataStorage
