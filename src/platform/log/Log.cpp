/*
 * Sends each message to the attached captures first and then, unless the console is switched off,
 * to standard error through one shared spdlog logger. The list of captures, the console flag and
 * the logger are function-local statics built on first use, so code that runs during static
 * initialisation can log too. A capture puts its state in the list when constructed and takes it
 * out when destroyed. The list's mutex guards that membership and a mutex in each state guards its
 * lines; where both are held, the list's is taken first.
 */
#include "platform/log/Log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace Platform {

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

namespace {

std::mutex& CapturesMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogCapture::State*>& Captures() {
    static std::vector<LogCapture::State*> c;
    return c;
}
std::atomic<bool>& ConsoleEnabled() {
    static std::atomic<bool> enabled{true};
    return enabled;
}

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = std::make_shared<spdlog::logger>(
            "lurkwood", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::info);
        // Lines must not sit in a buffer when the program prints its own output.
        l->flush_on(spdlog::level::info);
        return l;
    }();
    return *logger;
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    {
        std::lock_guard lock(CapturesMutex());
        for (auto* capture : Captures()) {
            std::lock_guard inner(capture->mutex);
            capture->lines.push_back({level, std::string(message)});
        }
    }
    // Relaxed order is enough, since the flag guards no other data.
    if (!ConsoleEnabled().load(std::memory_order_relaxed)) return;
    const auto spdLevel = level == LogLevel::Error     ? spdlog::level::err
                          : level == LogLevel::Warning ? spdlog::level::warn
                                                       : spdlog::level::info;
    // The message goes in as an argument, not as the format string, so braces in it are printed as
    // they stand.
    Logger().log(spdLevel, "{}", message);
}

void Log::SetConsoleEnabled(bool enabled) {
    ConsoleEnabled() = enabled;
}

bool Log::IsConsoleEnabled() {
    return ConsoleEnabled().load(std::memory_order_relaxed);
}

LogCapture::LogCapture() : state(new State) {
    std::lock_guard lock(CapturesMutex());
    Captures().push_back(state);
}

LogCapture::~LogCapture() {
    {
        // This waits for a Write in progress; once the state is out of the list, no later Write
        // can reach it, so it can be deleted after the lock is released.
        std::lock_guard lock(CapturesMutex());
        auto& c = Captures();
        c.erase(std::remove(c.begin(), c.end(), state), c.end());
    }
    delete state;
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(state->mutex);
    return state->lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    // Lines() returns a copy made under the lock, so the loop itself runs unlocked.
    for (const auto& line : Lines())
        if (line.level == level) out.push_back(line.text);
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& line : Lines())
        if (line.level == level && line.text == text) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(state->mutex);
    state->lines.clear();
}

}  // namespace Platform
