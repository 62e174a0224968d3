/*
 * Plays whole levels for tests: `Options` gathers the small asset root, a data directory and a
 * parsed script, and `Run` hands them straight to `RunLevel`. Set-up registers the scripted test
 * level, puts its static switches back to their defaults and makes an empty folder; tear-down
 * resets the switches and deletes the folder. A test that needs other settings changes what
 * `Options` returned and calls `RunLevel` itself.
 */
#pragma once
// Level runs over the small asset root of tests/data/session, each with a
// data directory of its own.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "framework/core/ServiceLocator.hpp"
#include "game/session/LevelRun.hpp"
#include "game/session/ScriptedTestLevel.hpp"
#include "platform/log/Log.hpp"

namespace GameSessionTests {

inline const std::filesystem::path kAssetRoot =
    std::filesystem::path(LURKWOOD_TEST_DATA) / "session";

class LevelRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedTestLevel::Register();
        ScriptedTestLevel::cleanUps = 0;
        ScriptedTestLevel::retriesOnDone = 0;
        ScriptedTestLevel::nextOnDoneAfterEnd = false;
        // The process id keeps test processes running side by side apart; the test's name
        // separates the tests within one process.
        dir = std::filesystem::temp_directory_path() /
              ("lurkwood-run-" + std::to_string(::getpid()) + "-" + FolderName());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        ScriptedTestLevel::retriesOnDone = 0;
        ScriptedTestLevel::nextOnDoneAfterEnd = false;
        std::error_code ec;
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::filesystem::remove_all(dir, ec);
    }

    // One folder right in the temporary directory, whatever the test's name:
    // a parameterised test's name holds a '/', whose parent folder nobody
    // would remove.
    static std::string FolderName() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
        return name;
    }

    Lurkwood::Session::RunOptions Options(const std::string& level, const std::string& events,
                                          const std::string& data = "data") {
        Lurkwood::Session::RunOptions options;
        options.assetRoot = kAssetRoot;
        options.dataDir = dir / data;
        options.levelId = level;
        options.maxSeconds = 30;
        options.realAnalytics = false;
        // `events` is the text of a JSON array: "[]" is wrapped to {"events": []}, a script
        // without input.
        options.script = Lurkwood::Session::InputScript::Parse(
            nlohmann::json::parse("{\"events\": " + events + "}"), "test script");
        return options;
    }
    // Uses the default data folder, so a second call in one test starts from what the first one
    // saved.
    Lurkwood::Session::RunResult Run(const std::string& level, const std::string& events) {
        return Lurkwood::Session::RunLevel(Options(level, events));
    }

    std::filesystem::path dir;
    Platform::LogCapture log;
};

}  // namespace GameSessionTests
