#pragma once
// Each storage test gets its own data directory (created by the storage
// itself, below a scratch directory) and a fresh GameData store and bus.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/EventDispatcher.hpp"
#include "framework/core/GameServices.hpp"
#include "framework/data/DataStorage.hpp"
#include "framework/data/GameData.hpp"
#include "framework/data/StorageCodec.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "platform/log/Log.hpp"

namespace Testing {

class StorageTest : public ::testing::Test {
protected:
    // The storage and the bus come with services of the test's own, over
    // its own data directory.
    void SetUp() override {
        Vantoril::GameCore::GameServicesOptions options;
        options.dataDir = DataDirectory();
        services = std::make_unique<Vantoril::GameCore::GameServices>(std::move(options));
    }
    void TearDown() override { services.reset(); }

    std::unique_ptr<Vantoril::GameCore::GameServices> services;
    std::filesystem::path DataDirectory() const { return scratch.Path() / "data"; }
    std::filesystem::path MainPath() const { return DataDirectory() / "data.dat"; }
    std::filesystem::path BackupPath() const { return DataDirectory() / "data.dat-bak"; }
    std::filesystem::path TemporaryPath() const { return DataDirectory() / "data.dat-tmp"; }
    std::filesystem::path CorruptPath(const char* suffix = "") const {
        return DataDirectory() / (std::string("data.dat-corrupt") + suffix);
    }
    std::vector<std::string> Files() const { return FileNames(DataDirectory()); }

    // The bytes a save of a store holding just star = stars writes.
    static std::vector<std::uint8_t> FileWithStars(int stars) {
        Vantoril::DataStorage::PersistentData content;
        content.Set("star", stars);
        return Vantoril::DataStorage::StorageCodec::Encode(content);
    }
    void PutFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(DataDirectory());
        WriteBytes(file, bytes);
    }

    bool Logged(Platform::LogLevel level, const std::string& text) const {
        return log.Contains(level, text);
    }
    // Whether an error line starts with prefix.
    bool ErrorStartsWith(const std::string& prefix) const {
        for (const auto& line : log.Texts(Platform::LogLevel::Error))
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }

    ScratchDirectory scratch;
    Platform::LogCapture log;
};

}  // namespace Testing
