/*
 * Builds a fresh dictionary from a level's two identifiers; a null level still yields both keys,
 * with empty strings as values.
 */
#include "framework/levels/LevelAdParameters.hpp"

#include <memory>
#include <string>

namespace Vantoril::LevelSystem {

DataType::ParameterDictionaryPtr LevelAdParameters(const LevelData* level) {
    auto d = std::make_shared<DataType::ParameterDictionary>();
    d->Set("location", level ? level->AnalyticsId() : std::string());
    d->Set("level_id", level ? level->Id() : std::string());
    return d;
}

}  // namespace Vantoril::LevelSystem
