#pragma once
// Level runs over the small asset root of tests/data/session, each with a
// data directory of its own.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
        Vantoril::GameCore::ServiceLocator::Clear();
        ScriptedTestLevel::Register();
        ScriptedTestLevel::cleanUps = 0;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("lurkwood-run-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        Vantoril::GameCore::ServiceLocator::Clear();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    Lurkwood::Session::RunOptions Options(const std::string& level, const std::string& events,
                                          const std::string& data = "data") {
        Lurkwood::Session::RunOptions options;
        options.assetRoot = kAssetRoot;
        options.dataDir = dir / data;
        options.levelId = level;
        options.maxSeconds = 30;
        options.realAnalytics = false;
        options.script = Lurkwood::Session::InputScript::Parse(
            nlohmann::json::parse("{\"events\": " + events + "}"), "test script");
        return options;
    }
    Lurkwood::Session::RunResult Run(const std::string& level, const std::string& events) {
        return Lurkwood::Session::RunLevel(Options(level, events));
    }

    std::filesystem::path dir;
    Platform::LogCapture log;
};

}  // namespace GameSessionTests
