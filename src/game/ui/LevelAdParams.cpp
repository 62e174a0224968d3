/*
 * Builds the parameters for an advertising request; a null level still yields both keys, each with
 * an empty string.
 */
#include "game/ui/LevelAdParams.hpp"

#include "framework/levels/LevelData.hpp"

namespace Lurkwood::UI {

Vantoril::DataType::ParameterDictionaryPtr LevelAdParams(
    const Vantoril::LevelSystem::LevelData* level) {
    auto d = std::make_shared<Vantoril::DataType::ParameterDictionary>();
    d->Set("location", level ? level->AnalyticsId() : std::string());
    d->Set("level_id", level ? level->Id() : std::string());
    return d;
}

}  // namespace Lurkwood::UI
