#pragma once
// An object that saves itself as a group of values under its own key.
#include <string>

namespace Vantoril::DataStorage {

class PersistentData;

class IDataPersistent {
public:
    virtual ~IDataPersistent() = default;

    virtual std::string Key() const = 0;
    virtual void LoadData(PersistentData& data) = 0;
    virtual void StoreData(PersistentData& data) = 0;
};

}  // namespace Vantoril::DataStorage
