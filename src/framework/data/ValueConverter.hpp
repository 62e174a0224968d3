#pragma once
// Reading a stored value as another type. Numbers convert between widths
// (float to integer rounds to nearest, ties to even; out of range fails),
// numbers and bools convert both ways (non-zero is true), numeric text reads
// as a number and "true"/"false" as a bool, anything reads as text. A null
// read as a number or bool fails; read as text, node or record it is the
// empty one of that type. Every other pair fails with a ConversionError.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/data/Value.hpp"

namespace Vantoril::DataStorage {

class ValueConverter {
public:
    template <class T>
    static T To(const Value& input) {
        if constexpr (std::is_same_v<T, Value>) {
            return input;
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(To<std::int32_t>(input));
        } else if constexpr (std::is_same_v<T, bool>) {
            return ToBool(input);
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(sizeof(T) < 8 || std::is_signed_v<T>, "no unsigned 64-bit reads");
            return static_cast<T>(ToInteger(input, std::numeric_limits<T>::min(),
                                            std::numeric_limits<T>::max(), IntegerName<T>()));
        } else if constexpr (std::is_same_v<T, float>) {
            return ToFloat(input);
        } else if constexpr (std::is_same_v<T, double>) {
            return ToDouble(input);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return ToText(input);
        } else if constexpr (std::is_same_v<T, PersistentDataPtr>) {
            return ToNode(input);
        } else if constexpr (std::is_same_v<T, QuestSystem::QuestData>) {
            return ToQuest(input);
        } else {
            static_assert(!sizeof(T), "stored values cannot be read as this type");
        }
    }

private:
    template <class T>
    static constexpr std::string_view IntegerName() {
        constexpr bool s = std::is_signed_v<T>;
        switch (sizeof(T)) {
            case 1:
                return s ? "int8" : "uint8";
            case 2:
                return s ? "int16" : "uint16";
            case 4:
                return s ? "int32" : "uint32";
            default:
                return "int64";
        }
    }

    static std::int64_t ToInteger(const Value& input, std::int64_t min, std::int64_t max,
                                  std::string_view target);
    static float ToFloat(const Value& input);
    static double ToDouble(const Value& input);
    static bool ToBool(const Value& input);
    static std::string ToText(const Value& input);
    static PersistentDataPtr ToNode(const Value& input);
    static QuestSystem::QuestData ToQuest(const Value& input);
};

}  // namespace Vantoril::DataStorage
