#pragma once
// A loaded template: the authored object tree with every prefab expanded and
// every override merged, checked against the component registry and the layer
// names. It is plain data, shared and never changed once loaded; Instantiate
// turns it into game objects.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.hpp"

namespace Platform {

struct TemplateField {
    std::string name;
    nlohmann::json value;
    // Where the value was written: the prefab, or the file that overrode it.
    std::string file;
    // Object paths in the value are relative to the root of the file that
    // wrote it; that root is this many levels above the component's object.
    int scopeUp = 0;
};

struct TemplateComponent {
    std::string type;
    bool enabled = true;
    std::string file;  // where the component entry was written
    std::vector<TemplateField> fields;

    const TemplateField* FindField(std::string_view fieldName) const;
};

struct TemplateNode {
    std::string name;
    std::string objectPath;  // from the template's root, its name first: "Level/Crate 2"
    std::string file;        // the file that wrote this node (the prefab's, for an instance)
    std::string prefab;      // the prefab this node is an instance of, if any
    bool active = true;
    int layer = 0;
    Vector3 position{0, 0, 0};
    Quaternion rotation = IdentityRotation();
    Vector3 scale{1, 1, 1};
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

class Template {
public:
    Template(std::string name, std::string file, TemplateNode root);

    // The name it was loaded by: "levels/Level_1_03".
    const std::string& Name() const { return name; }
    const std::string& File() const { return file; }
    const TemplateNode& Root() const { return root; }
    // A node by object path below the root ("Crate 2/Handle"); "" is the root.
    const TemplateNode* Find(std::string_view path) const;

private:
    std::string name;
    std::string file;
    TemplateNode root;
};

}  // namespace Platform
