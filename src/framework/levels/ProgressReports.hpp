#pragma once
// The one way progression reports (chapter and skin unlocks) leave the
// framework: to the analytics facade, unless a handler is installed in its
// place (tests, tools).
#include <cstdint>
#include <functional>
#include <string_view>

#include "framework/types/ParameterDictionary.hpp"

namespace Vantoril::LevelSystem {

enum class ProgressReport : std::int32_t {
    ChapterUnlocked = 0,  // the facade's OnChapterUnlocked
    SkinUnlocked = 1,     // the facade's OnSkinUnlocked
};

std::string_view ReportName(ProgressReport report);

class ProgressReports {
public:
    using Handler =
        std::function<void(ProgressReport, const DataType::ParameterDictionaryPtr& parameters)>;

    // Replaces the handler; an empty one is the same as ClearHandler.
    static void SetHandler(Handler handler);
    static void ClearHandler();
    static bool HasHandler();

    static void Send(ProgressReport report, DataType::ParameterDictionaryPtr parameters);
};

}  // namespace Vantoril::LevelSystem
