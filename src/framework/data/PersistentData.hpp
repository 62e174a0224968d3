#pragma once
// The content of a storage file: text keys to values, where a value can be a
// node of its own, so the content forms a tree. Objects store themselves into
// a node under their key (Store/Load), or directly into this one as the root.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/data/AbstractPersistentData.hpp"
#include "framework/data/IDataPersistent.hpp"
#include "framework/data/Value.hpp"

namespace Vantoril::DataStorage {

class PersistentData : public AbstractPersistentData<std::string, Value> {
public:
    // The value under key as T; when absent, a new T is stored and returned.
    // For nodes a stored null counts as absent, so the result is never null.
    // A value that cannot be read as T raises ConversionError.
    template <class T>
    T GetOrCreate(std::string_view key) {
        if (const Value* found = Find(key)) {
            if constexpr (std::is_same_v<T, PersistentDataPtr>) {
                if (PersistentDataPtr node = To<PersistentDataPtr>(*found)) return node;
            } else {
                return To<T>(*found);
            }
        }
        T created{};
        if constexpr (std::is_same_v<T, PersistentDataPtr>)
            created = std::make_shared<PersistentData>();
        Set(std::string(key), ValueOf(created));
        return created;
    }

    // root: target writes into this dictionary itself; otherwise into the
    // node under target.Key(), reusing an existing node so that values the
    // target does not write again are kept.
    void Store(IDataPersistent& target, bool root);
    // root: target reads this dictionary; otherwise the node under its key,
    // and nothing happens (target keeps its defaults) when there is none.
    void Load(IDataPersistent& target, bool root);
    // target writes into a fresh node that replaces whatever was under key.
    void Store(std::string key, IDataPersistent& target);
    void Load(std::string_view key, IDataPersistent& target);

    // Removes every plain value of the tree and keeps every node, down to
    // empty ones. A node reached twice (shared or cyclic) is cleared once.
    void ClearMaintainChildren();

    // Same keys and values, nodes compared by content.
    friend bool operator==(const PersistentData& a, const PersistentData& b);
};

}  // namespace Vantoril::DataStorage
