#pragma once
// Progression tests run against a storage file of their own (in a scratch
// data directory), a fresh engine, registry and bus, the real wall clock
// unless a test sets one, and a capture of every analytics report sent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data/GameData.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/levels/ProgressReports.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "platform/time/WallClock.hpp"
#include "support/FrameworkFixture.hpp"

namespace Testing {

struct SentReport {
    Vantoril::LevelSystem::ProgressReport report;
    Vantoril::DataType::ParameterDictionary parameters;
};

class ProgressionTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Platform::DataDirectory::SetOverride(scratch.Path() / "data");
        Vantoril::DataStorage::GameData::ResetStorage();
        Platform::WallClock::ResetSource();
        Vantoril::LevelSystem::ProgressReports::SetHandler(
            [this](Vantoril::LevelSystem::ProgressReport report,
                   const Vantoril::DataType::ParameterDictionaryPtr& parameters) {
                reports.push_back(
                    {report, parameters ? *parameters : Vantoril::DataType::ParameterDictionary{}});
            });
    }
    void TearDown() override {
        Vantoril::LevelSystem::ProgressReports::ClearHandler();
        Platform::WallClock::ResetSource();
        Vantoril::DataStorage::GameData::ResetStorage();
        Platform::DataDirectory::ClearOverride();
        FrameworkTest::TearDown();
    }

    // Forgets what was not saved and reads the file again, as a new launch would.
    static void Relaunch() { Vantoril::DataStorage::GameData::ResetStorage(); }

    static int StoredInt(const std::string& key, int absent = -100) {
        return Vantoril::DataStorage::GameData::Get<std::int32_t>(key, absent);
    }
    static bool Stored(const std::string& key) {
        return Vantoril::DataStorage::GameData::Storage().ContainsKey(key);
    }

    ScratchDirectory scratch;
    std::vector<SentReport> reports;
};

// A catalogue built in code: per chapter, how many tutorial and ordinary
// levels it has, with the shipped chapters' pictures. Levels are named "c<chapter>t<i>" and
// "c<chapter>l<i>" and use the default time and thresholds.
struct ChapterShape {
    int tutorials = 0;
    int levels = 1;
    int requiredStar = 0;
};

inline std::unique_ptr<Vantoril::LevelSystem::LevelManager> MakeCatalogue(
    const std::vector<ChapterShape>& shapes) {
    using Vantoril::LevelSystem::ChapterData;
    using Vantoril::LevelSystem::LevelData;
    std::vector<std::unique_ptr<ChapterData>> chapters;
    for (std::size_t c = 0; c < shapes.size(); ++c) {
        const auto make = [c](bool tutorial, int i) {
            LevelData::Authored authored;
            authored.id = "c" + std::to_string(c) + (tutorial ? "t" : "l") + std::to_string(i);
            authored.tutorial = tutorial;
            authored.levelTemplate = "levels/" + authored.id;
            return std::make_unique<LevelData>(authored);
        };
        ChapterData::Levels tutorials;
        ChapterData::Levels levels;
        for (int i = 0; i < shapes[c].tutorials; ++i) tutorials.push_back(make(true, i));
        for (int i = 0; i < shapes[c].levels; ++i) levels.push_back(make(false, i));
        ChapterData::Authored authored;
        authored.id = "chapter" + std::to_string(c);
        authored.icon = "icons/chapter_" + std::to_string(c + 1);
        authored.requiredStar = shapes[c].requiredStar;
        chapters.push_back(
            std::make_unique<ChapterData>(authored, std::move(tutorials), std::move(levels)));
    }
    return std::make_unique<Vantoril::LevelSystem::LevelManager>(std::move(chapters));
}

}  // namespace Testing
