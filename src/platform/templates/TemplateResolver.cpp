/*
 * Expands a template's JSON into a tree of TemplateNode values. Resolve fetches the top file and
 * gives it to Node, which builds plain nodes itself and passes prefab instances to Instance.
 * Instance runs Node on the prefab file, then lays the instance's own properties, overrides,
 * components and children over the result. Children calls back into Node, so the recursion follows
 * the tree, carrying depth and scopeDepth down so that a field can record how far above it the
 * root of the file that wrote it lies. A value that fails a check ends the walk with a
 * TemplateError.
 */
#include "platform/templates/TemplateResolver.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/scene/Layers.hpp"
#include "platform/templates/ComponentRegistry.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateLibrary.hpp"

namespace Platform {

namespace {

// No "prefab" here: Node sends objects with that key to Instance before it checks keys. "override"
// is missing too, which is how CheckKeys comes to its special message for it.
constexpr std::array<std::string_view, 8> kNodeKeys{"name",     "active", "layer",      "position",
                                                    "rotation", "scale",  "components", "children"};
constexpr std::array<std::string_view, 10> kInstanceKeys{
    "prefab",   "name",  "active",     "layer",    "position",
    "rotation", "scale", "components", "children", "override"};

// The template root has an empty parent path, so its path is just its name, and a child "Lid" of
// "Crate" becomes "Crate/Lid".
std::string Join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// Gives the default name of a file's root: "levels/Level_1_03" yields "Level_1_03", and a name
// without a slash is returned whole.
std::string Stem(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

template <std::size_t N>
void CheckKeys(const nlohmann::json& json, const std::array<std::string_view, N>& allowed,
               const std::string& file, const std::string& objectPath) {
    for (const auto& [key, value] : json.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        throw TemplateError(
            file, objectPath, {}, key,
            key == "override" ? "only a prefab instance takes overrides" : "unknown key");
    }
}

// The node's own name when it has a valid one, null when it has none.
const std::string* NameOf(const nlohmann::json& json, const std::string& file,
                          const std::string& parentPath) {
    // The returned pointer refers into the JSON tree, so it holds only as long as the document
    // does. Resolve and Instance keep their document in a local for the whole expansion, which
    // covers the names passed down as nameOverride.
    const auto it = json.find("name");
    if (it == json.end()) return nullptr;
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
        throw TemplateError(file, Join(parentPath, "?"), {}, "name",
                            "expected a non-empty string, got " + FieldValues::Describe(*it));
    const std::string& name = it->get_ref<const std::string&>();
    // A '/' would make the object unreachable by path.
    if (name.find('/') != std::string::npos)
        throw TemplateError(file, Join(parentPath, name), {}, "name",
                            "an object name cannot contain '/'");
    return &name;
}

}  // namespace

Template TemplateResolver::Resolve(const std::string& name) {
    // The relative name serves lookups and the cycle check, the display name serves messages; both
    // must come from the same string.
    const Source source{name + ".json", library.DisplayPath(name + ".json")};
    const auto document = Fetch(source.relative);
    if (!document) throw TemplateError(source.display, "no such template file");
    // Assigning, rather than appending, also drops entries left behind when an earlier expansion
    // threw. The top file is on the stack as well, so a prefab chain leading back to it would be
    // caught.
    expanding = {source.relative};
    TemplateNode root = Node(*document, source, {}, 0, 0, nullptr, Stem(name));
    return Template(name, source.display, std::move(root));
}

std::shared_ptr<const nlohmann::json> TemplateResolver::Fetch(const std::string& relativeFile) {
    auto document = library.Document(relativeFile);
    // Only files that exist are recorded. A prefab used twice is listed twice, since nothing here
    // removes duplicates.
    if (document) read.emplace_back(relativeFile, document);
    return document;
}

TemplateNode TemplateResolver::Node(const nlohmann::json& json, const Source& source,
                                    const std::string& parentPath, int depth, int scopeDepth,
                                    const std::string* nameOverride,
                                    const std::string& defaultName) {
    if (!json.is_object())
        throw TemplateError(source.display, Join(parentPath, "?"), {}, {},
                            "expected an object for a node, got " + FieldValues::Describe(json));
    // Each level is a frame here and in every walk over the built objects.
    if (depth > kMaxDepth)
        throw TemplateError(source.display, parentPath, {}, "children",
                            "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    // This comes after the depth check, so instances count against the limit like plain nodes. An
    // instance and its prefab's root are one object and share one depth.
    if (json.contains("prefab"))
        return Instance(json, source, parentPath, depth, scopeDepth, nameOverride);

    TemplateNode node;
    const std::string* ownName = NameOf(json, source.display, parentPath);
    // The outermost name wins: an instance's name beats the one in the prefab file, which beats
    // the default. It must be settled before the path is built, because messages and the paths of
    // children derive from it.
    node.name = nameOverride ? *nameOverride : ownName ? *ownName : defaultName;
    node.objectPath = Join(parentPath, node.name);
    node.file = source.display;
    CheckKeys(json, kNodeKeys, source.display, node.objectPath);
    Properties(json, source, node);
    // The difference is the number of levels from this node up to the root of the file that wrote
    // it. A node at depth 3 in a prefab whose root sits at depth 1 gets 2.
    Components(json, source, node, depth - scopeDepth);
    Children(json, source, node, depth, scopeDepth);
    return node;
}

TemplateNode TemplateResolver::Instance(const nlohmann::json& json, const Source& source,
                                        const std::string& parentPath, int depth, int scopeDepth,
                                        const std::string* nameOverride) {
    const nlohmann::json& prefabValue = json.at("prefab");
    const std::string* ownName = NameOf(json, source.display, parentPath);
    // A name from further out stays in force when a prefab file's root is itself an instance. This
    // instance's own name was still checked by NameOf above.
    if (!nameOverride) nameOverride = ownName;
    if (!prefabValue.is_string() || prefabValue.get_ref<const std::string&>().empty())
        throw TemplateError(source.display, Join(parentPath, nameOverride ? *nameOverride : "?"),
                            {}, "prefab",
                            "expected a prefab name, got " + FieldValues::Describe(prefabValue));
    const std::string& prefab = prefabValue.get_ref<const std::string&>();
    // Until the prefab is read, the instance is known by its own name or the prefab's.
    const std::string provisionalPath = Join(parentPath, nameOverride ? *nameOverride : prefab);
    CheckKeys(json, kInstanceKeys, source.display, provisionalPath);

    const Source prefabSource{"prefabs/" + prefab + ".json",
                              library.DisplayPath("prefabs/" + prefab + ".json")};
    // A file still being expanded would expand itself without end, and kMaxDepth would not stop it
    // when the prefab is its own root, as depth does not grow there. The message shows the whole
    // route, such as "levels/A.json -> prefabs/a.json -> prefabs/a.json".
    if (std::find(expanding.begin(), expanding.end(), prefabSource.relative) != expanding.end()) {
        std::string chain;
        for (const std::string& file : expanding) chain += file + " -> ";
        throw TemplateError(source.display, provisionalPath, {}, "prefab",
                            "prefab cycle: " + chain + prefabSource.relative);
    }
    const auto document = Fetch(prefabSource.relative);
    if (!document)
        throw TemplateError(source.display, provisionalPath, {}, "prefab",
                            "no prefab '" + prefab + "' (" + prefabSource.display + ")");

    // On the stack only while its content is expanded, so two sibling instances of one prefab are
    // no cycle.
    expanding.push_back(prefabSource.relative);
    // The prefab's own content is scoped to its root, which is this instance.
    TemplateNode node =
        Node(*document, prefabSource, parentPath, depth, depth, nameOverride, Stem(prefab));
    expanding.pop_back();

    // Set after the expansion, so when prefab roots are instances themselves the outermost
    // prefab's name remains. node.file is left alone and keeps naming the file that wrote the
    // plain node.
    node.prefab = prefab;
    // From here on the instance's own file is the source. Overrides run before the instance's
    // components and children are added, so they can reach only what the prefab brought. With
    // nested prefabs the inner instance is finished first, and an outer override therefore has the
    // last word.
    Properties(json, source, node);
    if (const auto it = json.find("override"); it != json.end())
        Overrides(*it, source, node, depth, scopeDepth);
    Components(json, source, node, depth - scopeDepth);
    Children(json, source, node, depth, scopeDepth);
    return node;
}

void TemplateResolver::Properties(const nlohmann::json& json, const Source& source,
                                  TemplateNode& node) {
    // Messages name the file that wrote the value, which for an instance is not the prefab's file.
    const auto fail = [&](const char* key, const std::string& problem) {
        throw TemplateError(source.display, node.objectPath, {}, key, problem);
    };
    // An absent key leaves the node's value as it was. On a plain node that is the default; on an
    // instance it is what the prefab set, which is why the same method serves both.
    if (const auto it = json.find("active"); it != json.end())
        if (std::string problem = FieldValues::Convert(*it, node.active); !problem.empty())
            fail("active", problem);
    // A layer may be given by name or by index. The index starts at -1 and must convert without a
    // problem and lie in 0..Count-1, so a number out of range ends in the same message as a value
    // of the wrong kind.
    if (const auto it = json.find("layer"); it != json.end()) {
        if (it->is_string()) {
            node.layer = Layers::NameToLayer(it->get_ref<const std::string&>());
            if (node.layer < 0) fail("layer", "unknown layer " + FieldValues::Describe(*it));
        } else if (int index = -1; FieldValues::Convert(*it, index).empty() && index >= 0 &&
                                   index < Layers::Count) {
            node.layer = index;
        } else {
            fail("layer", "expected a layer name or 0.." + std::to_string(Layers::Count - 1) +
                              ", got " + FieldValues::Describe(*it));
        }
    }
    if (const auto it = json.find("position"); it != json.end())
        if (std::string problem = FieldValues::Convert(*it, node.position); !problem.empty())
            fail("position", problem);
    if (const auto it = json.find("rotation"); it != json.end())
        if (std::string problem = FieldValues::Convert(*it, node.rotation); !problem.empty())
            fail("rotation", problem);
    if (const auto it = json.find("scale"); it != json.end())
        if (std::string problem = FieldValues::Convert(*it, node.scale); !problem.empty())
            fail("scale", problem);
}

// Appends to the node's list without looking for the same type in it, so a component listed on an
// instance comes after the prefab's and does not change an existing one. Changing one takes an
// override.
void TemplateResolver::Components(const nlohmann::json& json, const Source& source,
                                  TemplateNode& node, int scopeUp) {
    const auto list = json.find("components");
    if (list == json.end()) return;
    if (!list->is_array())
        throw TemplateError(source.display, node.objectPath, {}, "components",
                            "expected an array, got " + FieldValues::Describe(*list));
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object())
            throw TemplateError(
                source.display, node.objectPath, {}, "components",
                "expected an object for a component, got " + FieldValues::Describe(entry));
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string())
            throw TemplateError(source.display, node.objectPath, {}, "type",
                                "a component needs a \"type\" name");
        TemplateComponent component;
        component.type = type->get<std::string>();
        component.file = source.display;
        // Checked before the fields, so an unknown type is reported first.
        if (!ComponentRegistry::Has(component.type))
            throw TemplateError(source.display, node.objectPath, component.type, "type",
                                "unknown component type");
        for (const auto& [key, value] : entry.items()) {
            if (key == "type") continue;
            // "enabled" belongs to the component itself and is converted here. Other values are
            // kept as raw JSON, together with their file and scope, to be read later.
            if (key == "enabled") {
                if (std::string problem = FieldValues::Convert(value, component.enabled);
                    !problem.empty())
                    throw TemplateError(source.display, node.objectPath, component.type, key,
                                        problem);
                continue;
            }
            component.fields.push_back(TemplateField{key, value, source.display, scopeUp});
        }
        node.components.push_back(std::move(component));
    }
}

void TemplateResolver::Children(const nlohmann::json& json, const Source& source,
                                TemplateNode& node, int depth, int scopeDepth) {
    const auto list = json.find("children");
    if (list == json.end()) return;
    if (!list->is_array())
        throw TemplateError(source.display, node.objectPath, {}, "children",
                            "expected an array, got " + FieldValues::Describe(*list));
    // Depth grows by one while scopeDepth stays, because children written in this file share its
    // root. A child without a name becomes "GameObject".
    for (const nlohmann::json& child : *list)
        node.children.push_back(
            Node(child, source, node.objectPath, depth + 1, scopeDepth, nullptr, "GameObject"));
}

void TemplateResolver::Overrides(const nlohmann::json& json, const Source& source,
                                 TemplateNode& instance, int depth, int scopeDepth) {
    if (!json.is_object())
        throw TemplateError(
            source.display, instance.objectPath, {}, "override",
            "expected an object of \"Path:Type\" keys, got " + FieldValues::Describe(json));
    for (const auto& [key, changes] : json.items()) {
        // "Type" is on the instance's root, "Child/Path:Type" below it.
        const std::size_t colon = key.rfind(':');
        // Splitting at the last colon makes "Lid/Hinge:Door" the path "Lid/Hinge" and the type
        // "Door". A key without a colon is all type and has an empty path, which skips the walk
        // below.
        const std::string path = colon == std::string::npos ? std::string() : key.substr(0, colon);
        const std::string type = colon == std::string::npos ? key : key.substr(colon + 1);
        const std::string what = " (override \"" + key + "\")";

        // Points into the tree being edited. This method adds fields but no nodes or components,
        // so the pointer and the iterators below stay valid.
        TemplateNode* target = &instance;
        int targetDepth = depth;
        // Takes one name per turn: "Lid/Hinge" gives "Lid", then "Hinge". Empty parts are skipped,
        // so "Lid//Hinge" leads to the same object. Among children of equal name the first is
        // taken.
        for (std::string_view rest = path; !rest.empty();) {
            const std::size_t slash = rest.find('/');
            const std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            if (part.empty()) continue;
            const auto child =
                std::find_if(target->children.begin(), target->children.end(),
                             [part](const TemplateNode& c) { return c.name == part; });
            if (child == target->children.end())
                throw TemplateError(
                    source.display, instance.objectPath, {}, "override",
                    "no object '" + path + "' in prefab '" + instance.prefab + "'" + what);
            target = &*child;
            ++targetDepth;
        }
        // Only the first component of the type is changed when the object has several.
        const auto component =
            std::find_if(target->components.begin(), target->components.end(),
                         [&type](const TemplateComponent& c) { return c.type == type; });
        if (component == target->components.end())
            throw TemplateError(source.display, instance.objectPath, type, "override",
                                "no " + type + " component on '" + target->objectPath + "'" + what);
        if (!changes.is_object())
            throw TemplateError(
                source.display, instance.objectPath, type, "override",
                "expected an object of fields, got " + FieldValues::Describe(changes) + what);
        for (const auto& [field, value] : changes.items()) {
            if (field == "type")
                throw TemplateError(source.display, instance.objectPath, type, field,
                                    "an override cannot change a component's type");
            if (field == "enabled") {
                if (std::string problem = FieldValues::Convert(value, component->enabled);
                    !problem.empty())
                    throw TemplateError(source.display, instance.objectPath, type, field, problem);
                continue;
            }
            // The scope is counted from the target up to the root of the overriding file, not the
            // prefab's. With a level root at depth 0, an instance at 1 and its "Lid" at 2, the
            // prefab's own fields on "Lid" have scope 1, while an override from the level has 2.
            TemplateField replacement{field, value, source.display, targetDepth - scopeDepth};
            // Named again: clang 14 cannot capture a structured binding in a lambda.
            const std::string& fieldName = field;
            auto existing =
                std::find_if(component->fields.begin(), component->fields.end(),
                             [&fieldName](const TemplateField& f) { return f.name == fieldName; });
            // The new field replaces the old one whole, file and scope included, and keeps its
            // place in the list; arrays and objects are not merged.
            if (existing != component->fields.end())
                *existing = std::move(replacement);
            else
                component->fields.push_back(std::move(replacement));
        }
    }
}

}  // namespace Platform
