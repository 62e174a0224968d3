/*
 * Lets objects store themselves into nodes of the value tree and load themselves back, and clears
 * or compares whole trees. With root set the target works on this node itself; otherwise it works
 * on the node under its key. Clearing and comparing recurse through the child nodes.
 */
#include "framework/data/PersistentData.hpp"

#include <bit>
#include <unordered_set>
#include <vector>

namespace Vantoril::DataStorage {

namespace {

// The held type counts too: int32 1 and int64 1 differ. Nodes compare by content, and a null node
// equals only another null.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* node = std::get_if<PersistentDataPtr>(&a)) {
        const auto& other = std::get<PersistentDataPtr>(b);
        if (!*node || !other) return *node == other;
        return **node == *other;
    }
    // Bit for bit, so a stored NaN or -0 counts as the same value after a round trip.
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

void ClearTree(PersistentData& node, std::unordered_set<const PersistentData*>& visited,
               std::vector<std::string>& removals) {
    // A node seen before ends the recursion, which is what stops a cycle.
    if (!visited.insert(&node).second) return;
    removals.clear();
    std::vector<PersistentDataPtr> children;
    for (const auto& [key, value] : node) {
        // A null node pointer is no child and is removed like a plain value.
        if (const auto* child = std::get_if<PersistentDataPtr>(&value); child && *child)
            children.push_back(*child);
        else
            removals.push_back(key);
    }
    // Removing inside the loop above would disturb its iteration. The list is used up before the
    // recursion, which clears and refills it.
    for (const auto& key : removals) node.Remove(key);
    for (const auto& child : children) ClearTree(*child, visited, removals);
}

}  // namespace

void PersistentData::Store(IDataPersistent& target, bool root) {
    if (root) {
        target.StoreData(*this);
        return;
    }
    // Held here, so a target that replaces its own entry cannot free the node under it.
    const PersistentDataPtr node = GetOrCreate<PersistentDataPtr>(target.Key());
    target.StoreData(*node);
}

void PersistentData::Load(IDataPersistent& target, bool root) {
    if (root) {
        target.LoadData(*this);
        return;
    }
    Load(target.Key(), target);
}

void PersistentData::Store(std::string key, IDataPersistent& target) {
    auto node = std::make_shared<PersistentData>();
    target.StoreData(*node);
    // Set comes last, so a target that throws in StoreData leaves the old entry in place.
    Set(std::move(key), std::move(node));
}

void PersistentData::Load(std::string_view key, IDataPersistent& target) {
    if (const PersistentDataPtr node = Get<PersistentDataPtr>(key, nullptr)) target.LoadData(*node);
}

void PersistentData::ClearMaintainChildren() {
    std::unordered_set<const PersistentData*> visited;
    std::vector<std::string> removals;
    ClearTree(*this, visited, removals);
}

bool operator==(const PersistentData& a, const PersistentData& b) {
    // Equal counts keep other from running past the end of b while both are walked in step.
    if (a.Count() != b.Count()) return false;
    auto other = b.begin();
    for (const auto& [key, value] : a) {
        if (key != other->first || !SameValue(value, other->second)) return false;
        ++other;
    }
    return true;
}

}  // namespace Vantoril::DataStorage
