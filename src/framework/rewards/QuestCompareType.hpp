#pragma once
#include <cstdint>

namespace Vantoril::QuestSystem {

// How a progress event's number counts towards a quest.
enum class QuestCompareType : std::int32_t {
    Accumulate = 0,  // each event adds its number
    ExactValue = 1,  // each event sets the count to its number
};

}  // namespace Vantoril::QuestSystem
