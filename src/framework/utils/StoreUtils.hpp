#pragma once
// The application's store page, opened through the platform's link opener.
#include <string>

namespace Vantoril::Utils {

class StoreUtils {
public:
    static constexpr const char* kStorePrefix = "market://details?id=";
    static std::string StoreLink();
    static void OpenStore();
};

}  // namespace Vantoril::Utils
