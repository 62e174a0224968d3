#pragma once
// The root of the data tree: drives its lifecycle objects in order and lets
// each store its values in a node under its own key. Stored through a
// storage as the root, those nodes sit at the top level of the file. The
// game has no lifecycle objects, so its root stores nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/data/ILifecycleObject.hpp"
#include "framework/data/PersistentData.hpp"

namespace Vantoril::Data {

class RootData : public GameCore::ILifecycleObject {
public:
    // The objects that Initialize takes on as its children; not owned.
    explicit RootData(std::vector<GameCore::ILifecycleObject*> children = {});
    // A destroyed root stops being Instance rather than leave it dangling.
    ~RootData() override;
    RootData(const RootData&) = delete;
    RootData& operator=(const RootData&) = delete;

    std::string Key() const override { return "root_data"; }
    std::int32_t Priority() const override { return 0; }

    // Becomes Instance, takes on the children and initialises them in order.
    void Initialize() override;
    void Activate(bool restore) override;
    void Deactivate() override;
    void LoadData(DataStorage::PersistentData& data) override;
    void StoreData(DataStorage::PersistentData& data) override;

    // The root initialised last, while it lives; null before any.
    static RootData* Instance() { return instance; }

    std::vector<GameCore::ILifecycleObject*> lifecycleObjects;

private:
    std::vector<GameCore::ILifecycleObject*> children;
    static inline RootData* instance = nullptr;
};

}  // namespace Vantoril::Data
