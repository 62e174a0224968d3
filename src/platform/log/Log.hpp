#pragma once
// The platform log: every line the program writes ends up here. It goes to
// standard error through spdlog; tests attach a capture to read the lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // Silences standard error output (benchmarks, fuzzing); captures still see lines.
    static void SetConsoleEnabled(bool enabled);
    static bool IsConsoleEnabled();
};

// Collects every log line written while it lives (any thread). Nested captures
// all see the lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear();

    struct State;

private:
    State* state;
};

}  // namespace Platform
