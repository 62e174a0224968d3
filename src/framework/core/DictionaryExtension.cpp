/*
 * Copies shared parameter handles and writes them out as log text, treating a null handle as no
 * parameters.
 */
#include "framework/core/DictionaryExtension.hpp"

#include <memory>

namespace Vantoril::Utils {

DataType::ParameterDictionaryPtr DictionaryExtension::Clone(
    const DataType::ParameterDictionaryPtr& source) {
    if (!source) return nullptr;
    return std::make_shared<DataType::ParameterDictionary>(*source);
}

std::string DictionaryExtension::ToString(const DataType::ParameterDictionaryPtr& source) {
    std::string text;
    if (!source) return text;
    for (const auto& [key, value] : *source) {
        // Only the first pair finds the text empty, so separators fall between pairs and none
        // trails.
        if (!text.empty()) text += ", ";
        text += "[";
        text += key;
        text += ", ";
        text += DataType::ToText(value);
        text += "]";
    }
    return text;
}

}  // namespace Vantoril::Utils
