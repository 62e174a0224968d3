/*
 * Keeps one process-wide table of layer names in which a name's position is its layer index.
 * Defining a name locks the table exclusively while lookups share the lock, so readers can overlap
 * but never meet a half-written string. The name scan takes no lock itself and relies on its
 * callers holding one.
 */
#include "platform/scene/Layers.hpp"

#include <array>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

namespace Platform {

namespace {

struct LayerTable {
    std::shared_mutex mutex;
    std::array<std::string, Layers::Count> names{"Default", "TransparentFX", "Ignore Raycast",
                                                 "",        "Water",         "UI"};
};

LayerTable& Table() {
    static LayerTable table;
    return table;
}

int Find(const LayerTable& table, std::string_view name) {
    // Unnamed slots hold empty strings, so without this an empty name would match slot 3, the
    // first gap.
    if (name.empty()) return -1;
    for (int i = 0; i < Layers::Count; ++i)
        if (table.names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

}  // namespace

void Layers::Define(std::string_view name, int index) {
    if (name.empty()) throw std::invalid_argument("Layers::Define: a layer needs a name");
    if (index < 0 || index >= Count)
        throw std::invalid_argument("Layers::Define: layer index " + std::to_string(index) +
                                    " is outside 0.." + std::to_string(Count - 1));
    LayerTable& table = Table();
    std::unique_lock lock(table.mutex);
    std::string& slot = table.names[static_cast<std::size_t>(index)];
    // Must precede the checks below, or repeating Define("Water", 4) would throw because the slot
    // is taken.
    if (slot == name) return;
    if (!slot.empty())
        throw std::invalid_argument("Layers::Define: layer " + std::to_string(index) +
                                    " is already '" + slot + "'");
    // Checked under the same lock as the write, so two threads cannot claim one name for different
    // slots.
    if (const int existing = Find(table, name); existing >= 0)
        throw std::invalid_argument("Layers::Define: '" + std::string(name) +
                                    "' is already layer " + std::to_string(existing));
    slot = std::string(name);
}

int Layers::NameToLayer(std::string_view name) {
    LayerTable& table = Table();
    std::shared_lock lock(table.mutex);
    return Find(table, name);
}

std::string Layers::LayerToName(int index) {
    if (index < 0 || index >= Count) return {};
    LayerTable& table = Table();
    std::shared_lock lock(table.mutex);
    // The copy is made before the lock is released.
    return table.names[static_cast<std::size_t>(index)];
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    LayerTable& table = Table();
    std::shared_lock lock(table.mutex);
    std::uint32_t mask = 0;
    // "Default" and "UI" give 1 | 32 = 33; the unsigned 1 keeps a shift by 31 valid.
    for (std::string_view name : names)
        if (const int index = Find(table, name); index >= 0) mask |= 1u << index;
    return mask;
}

}  // namespace Platform
