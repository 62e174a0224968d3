/*
 * Builds the application's store link from a fixed prefix and its package identifier, and opens
 * it.
 */
#include "framework/utils/StoreUtils.hpp"

#include "platform/app/LinkOpener.hpp"

namespace Vantoril::Utils {

std::string StoreUtils::StoreLink() {
    return kStorePrefix + Platform::LinkOpener::PackageIdentifier();
}

void StoreUtils::OpenStore() {
    Platform::LinkOpener::Open(StoreLink());
}

}  // namespace Vantoril::Utils
