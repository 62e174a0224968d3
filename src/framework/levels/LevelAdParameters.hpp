#pragma once
// The dictionary every advertising request about a level carries: "location"
// = the level's analytics id and "level_id" = its id. A new one per request.
#include "framework/levels/LevelData.hpp"
#include "framework/types/ParameterDictionary.hpp"

namespace Vantoril::LevelSystem {

// Empty texts for no level.
DataType::ParameterDictionaryPtr LevelAdParameters(const LevelData* level);

}  // namespace Vantoril::LevelSystem
