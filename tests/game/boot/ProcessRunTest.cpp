// The program itself, headless: a level run from launch through the loading
// screen into the save's current level, and a SIGTERM in the middle of a
// level answered with the pause notification, which saves the settings,
// before the program ends.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "game/session/LevelRun.hpp"
#include "platform/files/ScratchDirectory.hpp"

extern char** environ;

namespace {

class ProcessRunTest : public ::testing::Test {
protected:
    pid_t Start(std::vector<std::string> args) {
        args.insert(args.begin(), LURKWOOD_BINARY);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string output = (scratch.Path() / "output.txt").string();
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(error, 0);
        return pid;
    }
    static int Wait(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto file = scratch.Path() / name;
        std::ofstream(file) << text;
        return file;
    }
    nlohmann::json Report() {
        return nlohmann::json::parse(std::ifstream(scratch.Path() / "report.json"));
    }
    std::string Output() {
        std::ifstream in(scratch.Path() / "output.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    Testing::ScratchDirectory scratch;
    const std::filesystem::path data = scratch.Path() / "data";
};

TEST_F(ProcessRunTest, WithoutALevelTheRunBootsIntoTheSavesCurrentLevel) {
    const auto script = Write("walk.json", R"({"events": [{"t": 0, "joystick": [0, 1]},
                                                          {"t": 0.5, "joystick": [0, 0]}]})");
    const pid_t pid = Start({"--headless", "--input", script.string(), "--report",
                             (scratch.Path() / "report.json").string(), "--data-dir", data.string(),
                             "--max-seconds", "3"});
    EXPECT_EQ(Wait(pid), 1) << Output();  // no outcome within three seconds
    const auto report = Report();
    // A fresh save starts at the catalogue's first level: its first tutorial.
    EXPECT_EQ(report["level"], Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR).front());
    EXPECT_EQ(report["endedBy"], "timeLimit");
    ASSERT_FALSE(report["states"].empty());
    EXPECT_EQ(report["states"][0]["state"], "Loading");
    EXPECT_EQ(report["states"][1]["state"], "PlayerPhase");
    EXPECT_TRUE(report["stored"].contains("level"));
    EXPECT_TRUE(std::filesystem::exists(data / "data.dat"));
}

TEST_F(ProcessRunTest, SigtermDuringALevelSavesTheSettingsBeforeTheProgramEnds) {
    const auto script = Write("idle.json", R"({"events": []})");
    const pid_t pid = Start({"--headless", "--level", "levels/Test_Open", "--input",
                             script.string(), "--report", (scratch.Path() / "report.json").string(),
                             "--data-dir", data.string(), "--max-seconds", "86400"});
    // The launch saves once, when the catalogue picks the level; the level
    // opens right after.
    const auto save = data / "data.dat";
    struct stat before {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (::stat(save.c_str(), &before) != 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "ended early: " << Output();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(::stat(save.c_str(), &before), 0) << Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(Wait(pid), 1) << Output();

    EXPECT_EQ(Report()["endedBy"], "quit");
    EXPECT_EQ(Report()["states"][0]["state"], "Loading") << "the level was open";
    struct stat after {};
    ASSERT_EQ(::stat(save.c_str(), &after), 0);
    // Saves replace the file whole: a new file means a save after the signal.
    EXPECT_NE(after.st_ino, before.st_ino) << Output();
}

}  // namespace
