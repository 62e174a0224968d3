#include "platform/templates/ComponentRegistry.hpp"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

#include "platform/scene/TypeName.hpp"

namespace Platform {

namespace {

struct Registry {
    std::shared_mutex mutex;
    std::map<std::string, ComponentRegistry::Entry, std::less<>> entries;
};

Registry& Instance() {
    static Registry registry;
    return registry;
}

bool Find(std::string_view name, ComponentRegistry::Entry& out) {
    Registry& registry = Instance();
    std::shared_lock lock(registry.mutex);
    const auto it = registry.entries.find(name);
    if (it == registry.entries.end()) return false;
    out = it->second;
    return true;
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
    Entry entry;
    if (!Find(name, entry)) return nullptr;
    return entry.create();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name, FieldReader& fields) {
    Entry entry;
    if (!Find(name, entry)) fields.Fail("type", "unknown component type");
    std::unique_ptr<Component> component = entry.create();
    if (entry.read) entry.read(*component, fields);
    fields.CheckAllRead();
    return component;
}

}  // namespace Platform
