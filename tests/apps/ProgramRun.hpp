#pragma once
// Runs the real lurkwood program as a player or a script would: its own
// process, its exit code, what it printed, with a time limit so that a hang
// fails the test instead of the suite.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace ProgramTests {

inline const std::filesystem::path kProgram = LURKWOOD_BINARY;

struct ProgramResult {
    int exitCode = -1;  // 128 + n for a death by signal n, -1 when it had to be killed
    bool timedOut = false;
    std::string out, err;
};

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ProgramRun {
    std::vector<std::string> command;  // the program (or a wrapper) and its arguments
    std::filesystem::path logs;        // where stdout and stderr are kept
    std::chrono::milliseconds limit{20000};
    // In the started process just before it runs the command.
    std::function<void()> inChild;
    // In the test while the program runs, with its pid.
    std::function<void(pid_t)> whileRunning;

    ProgramResult Start() const {
        const auto outFile = logs / "stdout.txt", errFile = logs / "stderr.txt";
        std::vector<char*> argv;
        for (const auto& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            if (inChild) inChild();
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ProgramResult result;
        if (pid < 0) return result;
        if (whileRunning) whileRunning(pid);
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                result.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!result.timedOut)
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = ReadText(outFile);
        result.err = ReadText(errFile);
        return result;
    }
};

}  // namespace ProgramTests
