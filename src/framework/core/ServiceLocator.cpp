/*
 * Chooses the map behind every registration and lookup: the running game services' own, or a
 * process-wide fallback while there are none.
 */
#include "framework/core/ServiceLocator.hpp"

#include "framework/core/GameServices.hpp"

namespace Vantoril::GameCore {

std::unordered_map<std::type_index, void*>& ServiceLocator::Services() {
    if (auto* services = GameServices::Current()) return services->ServiceRegistry();
    static std::unordered_map<std::type_index, void*> fallback;
    return fallback;
}

}  // namespace Vantoril::GameCore
