/*
 * Fills the goal into a quest's text: 1 takes the singular descFormat, 3 the plural descFormats.
 */
#include "framework/rewards/QuestDescription.hpp"

#include "framework/debug/Vantlog.hpp"

namespace Vantoril::QuestSystem {

std::string QuestDescription::Format(std::int32_t value) const {
    return DebugUtils::Vantlog::Format(value < 2 ? descFormat : descFormats,
                                       {std::to_string(value)});
}

}  // namespace Vantoril::QuestSystem
