#include "platform/ui/UiResources.hpp"

namespace Platform {

UiResources::UiResources() : font(std::make_unique<Font>()), sprites(atlas) {}

std::shared_ptr<UiResources> UiResources::Shared() {
    // Kept for the whole run: fonts are worth opening once.
    static const std::shared_ptr<UiResources> shared = std::make_shared<UiResources>();
    return shared;
}

}  // namespace Platform
