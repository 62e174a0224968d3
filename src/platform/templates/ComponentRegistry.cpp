#include "platform/templates/ComponentRegistry.hpp"

#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/TypeName.hpp"

namespace Platform {

namespace {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

struct Registry {
    std::shared_mutex mutex;
    // Every object of every template asks here for each of its components.
    std::unordered_map<std::string, ComponentRegistry::Entry, NameHash, std::equal_to<>> entries;
};

Registry& Instance() {
    static Registry registry;
    return registry;
}

// An entry is never changed nor removed once registered, and a node of the
// map stays where it is while others are added: it may be used unlocked.
const ComponentRegistry::Entry* Find(std::string_view name) {
    Registry& registry = Instance();
    std::shared_lock lock(registry.mutex);
    const auto it = registry.entries.find(name);
    return it == registry.entries.end() ? nullptr : &it->second;
}

}  // namespace

void ComponentRegistry::Register(std::string name, Entry entry) {
    if (name.empty() || !entry.create || !entry.type)
        throw std::logic_error("ComponentRegistry: a component type needs a name and a factory");
    Registry& registry = Instance();
    std::unique_lock lock(registry.mutex);
    const auto it = registry.entries.find(name);
    if (it != registry.entries.end()) {
        if (*it->second.type == *entry.type) return;
        throw std::logic_error("ComponentRegistry: '" + name + "' is already registered for " +
                               QualifiedTypeName(*it->second.type));
    }
    registry.entries.emplace(std::move(name), std::move(entry));
}

bool ComponentRegistry::Has(std::string_view name) {
    Registry& registry = Instance();
    std::shared_lock lock(registry.mutex);
    return registry.entries.find(name) != registry.entries.end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    const Entry* entry = Find(name);
    return entry ? entry->create() : nullptr;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name, FieldReader& fields) {
    const Entry* entry = Find(name);
    if (!entry) fields.Fail("type", "unknown component type");
    std::unique_ptr<Component> component = entry->create();
    if (entry->read) entry->read(*component, fields);
    if (!fields.AllRead()) {
        // Read once more, into a copy nobody keeps, noting the keys it knows,
        // so that the message can name the one a misspelt field meant.
        std::vector<PendingReference> discarded;
        FieldReader noting = fields.NotingKeys(discarded);
        if (entry->read) entry->read(*entry->create(), noting);
        noting.CheckAllRead();
    }
    return component;
}

}  // namespace Platform
