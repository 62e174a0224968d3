#include "framework/data/DataStorage.hpp"

#include <fmt/format.h>

#include <exception>
#include <typeinfo>

#include "framework/data/StorageCodec.hpp"
#include "framework/data/StorageFormatError.hpp"
#include "framework/debug/Vantlog.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/files/FileError.hpp"
#include "platform/files/FileSystem.hpp"
#include "platform/scene/TypeName.hpp"

namespace Vantoril::DataStorage {

using DebugUtils::Vantlog;
using Platform::FileSystem;

namespace {

// The detail part of a failure line: what kind of failure, and where.
std::string Detail(const std::exception& error, std::size_t fileSize = 0) {
    std::string detail = Platform::DottedTypeName(typeid(error));
    if (const auto* format = dynamic_cast<const StorageFormatError*>(&error))
        detail += fmt::format(" at byte {} of {}", format->Offset(), fileSize);
    else if (const auto* file = dynamic_cast<const Platform::FileError*>(&error))
        detail += fmt::format(", errno {}", file->ErrorNumber());
    return "(" + detail + ")";
}

// Far more than a player could ever collect; only keeps the search finite.
constexpr int kMaxKeptCopies = 1000;

}  // namespace

DataStorage::DataStorage(std::string name)
    : path(GetPersistentDataPath() / name),
      writer([this](const std::vector<std::uint8_t>& bytes) { Write(bytes); }) {
    data = Recover();
    if (!data) data = std::make_shared<PersistentData>();
}

std::filesystem::path DataStorage::GetPersistentDataPath() {
    return Platform::DataDirectory::Path();
}

std::filesystem::path DataStorage::Suffixed(std::string_view suffix) const {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

std::filesystem::path DataStorage::CorruptPath(int n) const {
    return Suffixed(n <= 1 ? std::string("-corrupt") : fmt::format("-corrupt-{}", n));
}

ConversionError DataStorage::InFile(std::string_view key, const ConversionError& error) const {
    return ConversionError(fmt::format("{}: key \"{}\": {}", path.string(), key, error.what()));
}

Value DataStorage::operator[](std::string_view key) const {
    const Value* found = data->Find(key);
    return found ? *found : Value{};
}

PersistentDataPtr DataStorage::Recover() {
    const std::filesystem::path backup = BackupPath();
    bool mainExists = false;
    bool backupExists = false;
    try {
        mainExists = FileSystem::Exists(path);
        backupExists = FileSystem::Exists(backup);
    } catch (const std::exception& error) {
        Vantlog::LogErrorFormat("Exception deserialize {0}: {1} {2}", path.string(), error.what(),
                                Detail(error));
        return nullptr;
    }

    // A save stopped between moving the main file away and putting the new one in place.
    if (!mainExists && backupExists) {
        Vantlog::LogErrorFormat("Recover {0} from {1}", path.string(), backup.string());
        try {
            FileSystem::Rename(backup, path);
        } catch (const std::exception& error) {
            Vantlog::LogError(error.what());
            // The backup is the only copy: read it where it is.
            PersistentDataPtr loaded = TryRead(backup);
            if (!loaded) KeepAside(backup);
            return loaded;
        }
        mainExists = true;
        backupExists = false;
    }
    if (!mainExists) return nullptr;

    if (PersistentDataPtr loaded = TryRead(path)) return loaded;

    // The main file is damaged. Left in place, the next save would move it to
    // the backup path and delete it: it goes aside first, and the previous
    // content, where it can be read, takes its place.
    KeepAside(path);
    if (!backupExists) return nullptr;
    if (PersistentDataPtr loaded = TryRead(backup)) {
        Vantlog::LogErrorFormat("Recover {0} from {1}", path.string(), backup.string());
        try {
            FileSystem::Rename(backup, path);
        } catch (const std::exception& error) {
            // The content is in memory and the next save writes it as the main file.
            Vantlog::LogError(error.what());
        }
        return loaded;
    }
    KeepAside(backup);
    return nullptr;
}

PersistentDataPtr DataStorage::TryRead(const std::filesystem::path& file) const {
    std::size_t size = 0;
    try {
        const Platform::Bytes bytes = FileSystem::ReadFile(file, StorageCodec::kMaxFileSize);
        size = bytes.size();
        return StorageCodec::Decode(bytes);
    } catch (const std::exception& error) {
        Vantlog::LogErrorFormat("Exception deserialize {0}: {1} {2}", file.string(), error.what(),
                                Detail(error, size));
        return nullptr;
    }
}

void DataStorage::KeepAside(const std::filesystem::path& file) const {
    try {
        for (int n = 1; n <= kMaxKeptCopies; ++n) {
            const std::filesystem::path kept = CorruptPath(n);
            if (FileSystem::Exists(kept)) continue;
            FileSystem::Rename(file, kept);
            Vantlog::LogErrorFormat("Keep damaged {0} as {1}", file.string(), kept.string());
            return;
        }
        Vantlog::LogErrorFormat("Cannot keep damaged {0}: {1} copies are kept already",
                                file.string(), kMaxKeptCopies);
    } catch (const std::exception& error) {
        Vantlog::LogErrorFormat("Cannot keep damaged {0}: {1}", file.string(), error.what());
    }
}

std::vector<std::uint8_t> DataStorage::Encoded() const {
    // Encoded before any file is touched: content that cannot be written
    // leaves the disk as it was.
    try {
        return StorageCodec::Encode(*data);
    } catch (const std::exception& error) {
        Vantlog::LogErrorFormat("Saving {0} error {1} {2}", path.string(), error.what(),
                                Detail(error));
        throw;
    }
}

void DataStorage::Write(const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path backup = BackupPath();
    try {
        if (FileSystem::Exists(path)) {
            FileSystem::Remove(backup);
            FileSystem::Rename(path, backup);
        }
        FileSystem::WriteFileAtomically(path, bytes, TemporaryPath());
        FileSystem::Remove(backup);
        Vantlog::LogFormat("Saving {0} successfully", path.string());
    } catch (const std::exception& error) {
        Vantlog::LogErrorFormat("Saving {0} error {1} {2}", path.string(), error.what(),
                                Detail(error));
        throw;
    }
}

void DataStorage::Save() {
    writer.WriteNow(Encoded());
}

void DataStorage::SaveInBackground() {
    writer.Queue(Encoded());
}

void DataStorage::Flush() {
    writer.Wait();
    if (const std::exception_ptr failure = writer.Failure()) std::rethrow_exception(failure);
}

}  // namespace Vantoril::DataStorage
