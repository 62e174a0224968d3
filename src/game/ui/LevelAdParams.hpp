#pragma once
// The two entries every advertising request of the interface carries:
// "location" (the level's analytics id, empty without a level) and
// "level_id" (its id). A fresh dictionary per request: the facade keeps
// references and writes its reasons into them.
#include "framework/types/ParameterDictionary.hpp"

namespace Vantoril::LevelSystem {
class LevelData;
}

namespace Lurkwood::UI {

Vantoril::DataType::ParameterDictionaryPtr LevelAdParams(
    const Vantoril::LevelSystem::LevelData* level);

}  // namespace Lurkwood::UI
