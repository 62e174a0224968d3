#include "framework/core/ServiceLocator.hpp"

namespace Vantoril::GameCore {

std::unordered_map<std::type_index, void*>& ServiceLocator::Services() {
    static std::unordered_map<std::type_index, void*> services;
    return services;
}

}  // namespace Vantoril::GameCore
