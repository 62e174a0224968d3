/*
 * Passes each lifecycle call, load and store on to the child objects in list order. The loops run
 * over lifecycleObjects, which Initialize fills, so until then the calls reach no child.
 */
#include "framework/data/RootData.hpp"

#include <utility>

namespace Vantoril::Data {

RootData::RootData(std::vector<GameCore::ILifecycleObject*> children)
    : children(std::move(children)) {}

RootData::~RootData() {
    // A root initialised later may have taken over instance and must keep it.
    if (instance == this) instance = nullptr;
}

void RootData::Initialize() {
    instance = this;
    lifecycleObjects = children;
    for (auto* child : lifecycleObjects) child->Initialize();
}

void RootData::Activate(bool restore) {
    for (auto* child : lifecycleObjects) child->Activate(restore);
}

void RootData::Deactivate() {
    for (auto* child : lifecycleObjects) child->Deactivate();
}

void RootData::LoadData(DataStorage::PersistentData& data) {
    for (auto* child : lifecycleObjects) data.Load(*child, false);
}

void RootData::StoreData(DataStorage::PersistentData& data) {
    for (auto* child : lifecycleObjects) data.Store(*child, false);
}

}  // namespace Vantoril::Data
