#pragma once
#include <cstdint>
#include <string>

namespace Vantoril::QuestSystem {

// A quest's text in a singular and a plural form; {0} is the goal.
class QuestDescription {
public:
    QuestDescription() = default;
    QuestDescription(std::string descFormat, std::string descFormats)
        : descFormat(std::move(descFormat)), descFormats(std::move(descFormats)) {}

    // The singular text below 2, the plural from 2 up.
    std::string Format(std::int32_t value) const;

private:
    std::string descFormat;
    std::string descFormats;
};

}  // namespace Vantoril::QuestSystem
