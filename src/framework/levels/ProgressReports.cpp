/*
 * Passes each progress report either to the one installed handler or, when there is none, to the
 * matching analytics call, never to both. The handler sits in a single slot shared by the whole
 * program, so installing one replaces the last.
 */
#include "framework/levels/ProgressReports.hpp"

#include "framework/analytics/Analytics.hpp"

namespace Vantoril::LevelSystem {

namespace {

// A local static is built at first use, so the slot is ready even for a caller that runs during
// static initialisation.
ProgressReports::Handler& CurrentHandler() {
    static ProgressReports::Handler handler;
    return handler;
}

}  // namespace

std::string_view ReportName(ProgressReport report) {
    switch (report) {
        case ProgressReport::ChapterUnlocked:
            return "ChapterUnlocked";
        case ProgressReport::SkinUnlocked:
            return "SkinUnlocked";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Unknown";
}

void ProgressReports::SetHandler(Handler handler) {
    CurrentHandler() = std::move(handler);
}

void ProgressReports::ClearHandler() {
    CurrentHandler() = nullptr;
}

bool ProgressReports::HasHandler() {
    return static_cast<bool>(CurrentHandler());
}

void ProgressReports::Send(ProgressReport report, DataType::ParameterDictionaryPtr parameters) {
    // A copy, so a handler that replaces itself while handling is safe.
    const Handler handler = CurrentHandler();
    if (handler) {
        handler(report, parameters);
        return;
    }
    // There is no default case, so a value outside the enum is dropped without a report.
    switch (report) {
        case ProgressReport::ChapterUnlocked:
            AnalyticsSystem::Analytics::OnChapterUnlocked(parameters);
            return;
        case ProgressReport::SkinUnlocked:
            AnalyticsSystem::Analytics::OnSkinUnlocked(parameters);
            return;
    }
}

}  // namespace Vantoril::LevelSystem
