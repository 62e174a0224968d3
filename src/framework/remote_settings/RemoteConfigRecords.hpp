#pragma once
// Shapes of a remote level order. Declared for the publisher's tooling;
// nothing in the game reads them yet.
#include <string>
#include <vector>

namespace Vantoril::RemoteConfig {

struct LevelId {
    std::string id;
};

struct Order {
    std::vector<LevelId> order;
};

}  // namespace Vantoril::RemoteConfig
