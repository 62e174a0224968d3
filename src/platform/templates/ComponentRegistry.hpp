#pragma once
// Component types by the name data files use for them ("MainLevel"). A type
// is registered once, at start-up; templates then create it by name and hand
// it its authored fields through `void Read(FieldReader&)` (a type without
// authored fields needs no Read).
//
// Loading builds templates detached, possibly on a worker thread, to check
// their fields: a registered type's constructor and Read must only set the
// component's own members and leave the engine alone.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/scene/Component.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

template <class T>
concept ReadsFields = requires(T& component, FieldReader& fields) {
    component.Read(fields);
};

class ComponentRegistry {
public:
    struct Entry {
        const std::type_info* type = nullptr;
        std::function<std::unique_ptr<Component>()> create;
        std::function<void(Component&, FieldReader&)> read;  // empty: no authored fields
    };

    template <class T>
    requires std::derived_from<T, Component> && std::default_initializable<T>
    static void Register(std::string name) {
        Entry entry;
        entry.type = &typeid(T);
        entry.create = [] { return MakeComponent<T>(); };
        if constexpr (ReadsFields<T>)
            entry.read = [](Component& c, FieldReader& fields) { static_cast<T&>(c).Read(fields); };
        Register(std::move(name), std::move(entry));
    }
    // Registering the same type under the same name again changes nothing;
    // another type under a taken name throws std::logic_error.
    static void Register(std::string name, Entry entry);

    static bool Has(std::string_view name);
    // A new component of that type with its default fields; null when unknown.
    static std::unique_ptr<Component> Create(std::string_view name);
    // The same, then reads `fields` into it. Throws TemplateError for an
    // unknown type and for fields it cannot read.
    static std::unique_ptr<Component> Create(std::string_view name, FieldReader& fields);
};

}  // namespace Platform
