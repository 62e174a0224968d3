#include "platform/sdk/AnalyticsJournal.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <span>

#include "platform/files/DataDirectory.hpp"
#include "platform/files/FileSystem.hpp"
#include "platform/log/Log.hpp"

namespace Platform {

namespace {
// Lines of two journals on the same file (two instances of one service) must
// not interleave.
std::mutex& WriteMutex() {
    static std::mutex mutex;
    return mutex;
}
}  // namespace

AnalyticsJournal::AnalyticsJournal(std::string fileName) : fileName(std::move(fileName)) {}

std::filesystem::path AnalyticsJournal::Path() const {
    return DataDirectory::Resolve() / kFolder / fileName;
}

std::string AnalyticsJournal::TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[96];  // room for any int the fields could hold
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis % 1000));
    return text;
}

void AnalyticsJournal::Append(const nlohmann::ordered_json& record) {
    nlohmann::ordered_json line;
    line["time"] = TimeStamp();
    for (const auto& [key, value] : record.items()) line[key] = value;
    // Texts that are not UTF-8 are written with replacement characters
    // rather than losing the line.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    std::filesystem::path file;
    try {
        file = Path();
        std::lock_guard guard(WriteMutex());
        FileSystem::CreateDirectories(file.parent_path());
        FileSystem::AppendFile(
            file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& error) {
        std::lock_guard guard(mutex);
        if (failureReported) return;
        failureReported = true;
        Log::Error(std::string("Analytics journal ") + fileName + ": " + error.what());
    }
}

}  // namespace Platform
