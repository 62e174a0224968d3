#pragma once
// Where a stand-in analytics service keeps what it was told: one JSON object
// per line in <data directory>/analytics/<file name>, each with the moment of
// the call ("time", UTC, milliseconds) first. The data directory is looked up
// at every write, so a change of it takes effect at once. Safe from any
// thread; a failed write is an error line, once per file.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <string>

namespace Platform {

class AnalyticsJournal {
public:
    static constexpr const char* kFolder = "analytics";

    explicit AnalyticsJournal(std::string fileName);

    // Appends {"time": ..., <the entries of record in their order>}.
    void Append(const nlohmann::ordered_json& record);
    // The file for the current data directory.
    std::filesystem::path Path() const;

    // "2024-05-01T12:00:00.123Z" for now.
    static std::string TimeStamp();

private:
    std::string fileName;
    std::mutex mutex;
    bool failureReported = false;
};

}  // namespace Platform
