#pragma once
// What a component's Read method sees: its authored fields, by name. Absent
// fields leave the member as it is, so a member's initialiser is its default.
// Every authored field must be read by someone: a field the component never
// asks for is reported as unknown, which is how typos in data files surface.
//
//   void Read(FieldReader& fields) {
//       fields.Field("moveSpeed", moveSpeed);
//       fields.Required("levelTemplate", levelTemplate);
//       fields.Enum("ease", ease, {{"Linear", Ease::Linear}, {"OutQuad", Ease::OutQuad}});
//       fields.Reference("target", target);      // GameObject*
//       fields.Reference("body", body);          // a component on that object
//   }
//
// References are object paths relative to the root of the file that wrote
// them ("" or "." for that root). They are bound once the whole tree exists,
// so Read must not look through them; Awake can.
#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/Template.hpp"

namespace Platform {

// Conversions from authored JSON. Each returns what is wrong with the value,
// or an empty string when `out` was set.
namespace FieldValues {

std::string Convert(const nlohmann::json& json, bool& out);
std::string Convert(const nlohmann::json& json, int& out);
std::string Convert(const nlohmann::json& json, float& out);
std::string Convert(const nlohmann::json& json, double& out);
std::string Convert(const nlohmann::json& json, std::string& out);
std::string Convert(const nlohmann::json& json, Vector2& out);
std::string Convert(const nlohmann::json& json, Vector3& out);
std::string Convert(const nlohmann::json& json, Quaternion& out);  // Euler degrees [x, y, z]
std::string Convert(const nlohmann::json& json, Color& out);       // [r, g, b] or [r, g, b, a]

// The value as an author would recognise it in a message, shortened.
std::string Describe(const nlohmann::json& json);

template <class T>
std::string Convert(const nlohmann::json& json, std::vector<T>& out) {
    if (!json.is_array()) return "expected an array, got " + Describe(json);
    std::vector<T> items;
    items.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        T item{};  // a local, not items[i], so std::vector<bool> works too
        if (std::string problem = Convert(json[i], item); !problem.empty())
            return "element " + std::to_string(i) + ": " + problem;
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return {};
}

}  // namespace FieldValues

template <class T>
concept AuthoredValue = std::default_initializable<T> && requires(const nlohmann::json& j, T& v) {
    { FieldValues::Convert(j, v) } -> std::same_as<std::string>;
};

template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

// A reference waiting for the whole tree to exist. What it points into is
// the template being built, which outlives the build.
struct PendingReference {
    GameObject* owner = nullptr;
    int scopeUp = 0;
    std::string path;
    const TemplateField* field = nullptr;
    const TemplateComponent* component = nullptr;
    const std::string* objectPath = nullptr;
    std::string element;
    // Binds the found object; returns why it cannot, or empty.
    std::function<std::string(GameObject& target)> bind;
};

class FieldReader {
public:
    // The component and the object path belong to the template being built,
    // which outlives the reader.
    FieldReader(const TemplateComponent& component, const std::string& objectPath,
                GameObject& owner, std::vector<PendingReference>& references);

    // True when the field was authored (and so read into `value`).
    template <AuthoredValue T>
    bool Field(std::string_view key, T& value) {
        const TemplateField* f = Take(key);
        if (!f) return false;
        T parsed = value;
        if (std::string problem = FieldValues::Convert(f->value, parsed); !problem.empty())
            Fail(*f, problem);
        value = std::move(parsed);
        return true;
    }

    template <AuthoredValue T>
    void Required(std::string_view key, T& value) {
        if (!Field(key, value)) FailMissing(key);
    }

    template <class E>
    bool Enum(std::string_view key, E& value,
              std::initializer_list<EnumName<std::type_identity_t<E>>> names) {
        const TemplateField* f = Take(key);
        if (!f) return false;
        value = EnumValue(*f, f->value, names);
        return true;
    }
    template <class E>
    bool Enum(std::string_view key, std::vector<E>& values,
              std::initializer_list<EnumName<std::type_identity_t<E>>> names) {
        const TemplateField* f = Take(key);
        if (!f) return false;
        if (!f->value.is_array())
            Fail(*f, "expected an array of names, got " + FieldValues::Describe(f->value));
        std::vector<E> parsed;
        for (const nlohmann::json& item : f->value) parsed.push_back(EnumValue(*f, item, names));
        values = std::move(parsed);
        return true;
    }

    // An object of the tree; an authored null leaves no reference.
    bool Reference(std::string_view key, GameObject*& target);
    bool Reference(std::string_view key, std::vector<GameObject*>& targets);
    // The first T on the referenced object.
    template <std::derived_from<Component> T>
    bool Reference(std::string_view key, T*& target) {
        const TemplateField* f = Take(key);
        if (!f) return false;
        if (f->value.is_null()) return true;
        Defer(*f, PathOf(*f, f->value), {}, ComponentBinder(target));
        return true;
    }
    template <std::derived_from<Component> T>
    bool Reference(std::string_view key, std::vector<T*>& targets) {
        const TemplateField* f = Take(key);
        if (!f) return false;
        if (!f->value.is_array())
            Fail(*f, "expected an array of object paths, got " + FieldValues::Describe(f->value));
        targets.assign(f->value.size(), nullptr);
        for (std::size_t i = 0; i < f->value.size(); ++i)
            if (!f->value[i].is_null())
                Defer(*f, PathOf(*f, f->value[i]), "element " + std::to_string(i),
                      ComponentBinder(targets[i]));
        return true;
    }

    // The authored value itself, for a component that reads a shape of its
    // own; null when absent. Counts as read.
    const nlohmann::json* Raw(std::string_view key);
    bool Has(std::string_view key) const;

    // Reports an authored value the component rejects (out of range, ...).
    [[noreturn]] void Fail(std::string_view key, std::string reason) const;

    const std::string& ObjectPath() const { return objectPath; }
    const std::string& ComponentType() const { return component.type; }

    // True once every authored field was asked for.
    bool AllRead() const { return takenCount == component.fields.size(); }
    // After Read: every authored field must have been asked for. A reader
    // that notes its keys (NotingKeys) also suggests a known key for a field
    // nobody read.
    void CheckAllRead() const;
    // A fresh reader of the same fields that notes every key asked of it.
    // Noting costs an allocation per key and only serves the message for a
    // misspelt field, so a component is read that way only once a plain read
    // left a field unread. Its references go to `discarded`.
    FieldReader NotingKeys(std::vector<PendingReference>& discarded) const;

    // Binds every reference once the tree is complete; throws TemplateError
    // for the first one that leads nowhere.
    static void ResolveReferences(const std::vector<PendingReference>& references);

private:
    const TemplateField* Take(std::string_view key);
    [[noreturn]] void Fail(const TemplateField& f, std::string reason) const;
    [[noreturn]] void FailMissing(std::string_view key) const;
    std::string PathOf(const TemplateField& f, const nlohmann::json& value) const;
    void Defer(const TemplateField& f, std::string path, std::string element,
               std::function<std::string(GameObject&)> bind);
    static std::string MissingComponent(GameObject& object, const std::type_info& type);

    template <class T>
    static std::function<std::string(GameObject&)> ComponentBinder(T*& target) {
        return [&target](GameObject& object) -> std::string {
            if (T* found = object.GetComponent<T>()) {
                target = found;
                return {};
            }
            return MissingComponent(object, typeid(T));
        };
    }
    template <class E>
    E EnumValue(const TemplateField& f, const nlohmann::json& json,
                std::initializer_list<EnumName<E>> names) const {
        if (json.is_string()) {
            const std::string& text = json.get_ref<const std::string&>();
            for (const EnumName<E>& n : names)
                if (n.name == text) return n.value;
        }
        std::string expected;
        for (const EnumName<E>& n : names)
            expected += (expected.empty() ? "\"" : ", \"") + std::string(n.name) + "\"";
        Fail(f, "expected one of " + expected + ", got " + FieldValues::Describe(json));
    }

    bool IsTaken(std::size_t field) const {
        return field < kInlineFields ? (takenInline >> field & 1u) != 0
                                     : takenMore[field - kInlineFields];
    }
    void MarkTaken(std::size_t field);

    // A component has a handful of authored fields: their marks fit a word.
    static constexpr std::size_t kInlineFields = 64;

    const TemplateComponent& component;
    const std::string& objectPath;
    GameObject& owner;
    std::vector<PendingReference>& references;
    bool noteAsked = false;
    // With noteAsked: the keys Read asked for, authored or not.
    std::vector<std::string> asked;
    std::uint64_t takenInline = 0;  // per authored field, the first kInlineFields
    std::vector<bool> takenMore;    // the rest
    std::size_t takenCount = 0;
};

}  // namespace Platform
