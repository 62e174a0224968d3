#pragma once
// One quest's stored progress: a small record kept under the quest's id in
// the main storage file.
#include <cstdint>

namespace Vantoril::QuestSystem {

struct QuestData {
    std::int32_t current = 0;
    bool collected = false;

    friend bool operator==(const QuestData&, const QuestData&) = default;
};

}  // namespace Vantoril::QuestSystem
