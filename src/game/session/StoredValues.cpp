#include "game/session/StoredValues.hpp"

#include <set>
#include <string>
#include <type_traits>
#include <variant>

namespace Lurkwood::Session {

namespace {

using Vantoril::DataStorage::PersistentData;
using Vantoril::DataStorage::Value;

nlohmann::json Tree(const PersistentData& data, std::set<const PersistentData*>& path);

nlohmann::json Plain(const Value& value, std::set<const PersistentData*>& path) {
    return std::visit(
        [&path](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, Vantoril::DataStorage::PersistentDataPtr>) {
                if (!v) return nullptr;
                // A node that contains itself would never end; it shows once.
                if (path.contains(v.get())) return "<cycle>";
                return Tree(*v, path);
            } else if constexpr (std::is_same_v<T, Vantoril::QuestSystem::QuestData>) {
                return {{"current", v.current}, {"collected", v.collected}};
            } else {
                return v;
            }
        },
        value);
}

nlohmann::json Tree(const PersistentData& data, std::set<const PersistentData*>& path) {
    path.insert(&data);
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : data)
        out[key] = {{"type", std::string(Vantoril::DataStorage::KindName(value))},
                    {"value", Plain(value, path)}};
    path.erase(&data);
    return out;
}

}  // namespace

nlohmann::json StoredValues(const PersistentData& data) {
    std::set<const PersistentData*> path;
    return Tree(data, path);
}

}  // namespace Lurkwood::Session
