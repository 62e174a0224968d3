#pragma once
// A stored object that the data root drives through one lifecycle.
#include <cstdint>

#include "framework/data/IDataPersistent.hpp"

namespace Vantoril::GameCore {

class ILifecycleObject : public DataStorage::IDataPersistent {
public:
    virtual std::int32_t Priority() const = 0;
    virtual void Initialize() = 0;
    // restore: whether stored values were loaded before this call.
    virtual void Activate(bool restore) = 0;
    virtual void Deactivate() = 0;
};

}  // namespace Vantoril::GameCore
