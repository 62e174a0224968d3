#pragma once
// Helpers for the shared parameter handles passed between the game and its
// reporting services, where a null handle stands for "no parameters".
#include <string>

#include "framework/types/ParameterDictionary.hpp"

namespace Vantoril::Utils {

class DictionaryExtension {
public:
    // A separate dictionary with the same pairs, so a service can add its own
    // keys without touching the caller's; null stays null.
    static DataType::ParameterDictionaryPtr Clone(const DataType::ParameterDictionaryPtr& source);
    // "[level, 3], [result, win]" for logs; "" for null or empty.
    static std::string ToString(const DataType::ParameterDictionaryPtr& source);
};

}  // namespace Vantoril::Utils
