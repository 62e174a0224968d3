#pragma once
// The registry from a type to the one object serving it, kept by the running
// game services (GameServices). The key is the type named at registration
// (an interface such as ILevel), not the object's dynamic type. The registry
// does not own its services.
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "framework/debug/Vantlog.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/TypeName.hpp"

namespace Vantoril::GameCore {

class ServiceLocator {
public:
    // The service registered for T, or null (with an error line) when none is.
    template <class T>
    static T* Get() {
        const auto& map = Services();
        const auto it = map.find(typeid(T));
        if (it == map.end()) {
            Platform::Log::Error(Platform::DottedTypeName(typeid(T)) + " not registered");
            return nullptr;
        }
        return static_cast<T*>(it->second);
    }

    // Registers unless T already has a service; the first one stays.
    template <class T>
    static void Register(T* service) {
        auto& map = Services();
        if (map.contains(typeid(T))) {
            Platform::Log::Error("Attempted to register service of type " +
                                 Platform::DottedTypeName(typeid(T)) +
                                 " which is already registered");
            return;
        }
        map.emplace(typeid(T), static_cast<void*>(service));
    }

    template <class T>
    static void Unregister() {
        if (Services().erase(typeid(T)) == 0)
            DebugUtils::Vantlog::LogError("Attempted to unregister service of type " +
                                          Platform::DottedTypeName(typeid(T)) +
                                          " which is not registered");
    }

    // The service registered for T, or null without a word: for services a
    // caller can do without.
    template <class T>
    static T* TryGet() {
        const auto& map = Services();
        const auto it = map.find(typeid(T));
        return it == map.end() ? nullptr : static_cast<T*>(it->second);
    }

    template <class T>
    static bool IsRegistered() {
        return Services().contains(typeid(T));
    }

    // Forgets every registration (process shutdown and test isolation).
    static void Clear() { Services().clear(); }

private:
    static std::unordered_map<std::type_index, void*>& Services();
};

}  // namespace Vantoril::GameCore
