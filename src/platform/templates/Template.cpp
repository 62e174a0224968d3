/*
 * Looks up authored data by name: a component's fields by linear scan, nodes by walking a path one
 * level at a time. The first match wins, and null means nothing matched.
 */
#include "platform/templates/Template.hpp"

namespace Platform {

const TemplateField* TemplateComponent::FindField(std::string_view fieldName) const {
    for (const TemplateField& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

Template::Template(std::string name, std::string file, TemplateNode root)
    : name(std::move(name)), file(std::move(file)), root(std::move(root)) {}

const TemplateNode* Template::Find(std::string_view path) const {
    const TemplateNode* current = &root;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const TemplateNode* next = nullptr;
        for (const TemplateNode& child : current->children)
            if (child.name == part) {
                next = &child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        // "Crate 2/Handle" leaves "Handle" for the next pass; with no slash left, the path empties
        // and the loop ends.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

}  // namespace Platform
