/*
 * Builds a template's node tree into game objects, depth first, with one shared list collecting
 * the references that components ask for along the way. Those references are bound only after the
 * last node exists, and attaching to a parent or scene comes last of all.
 */
#include "platform/templates/Instantiate.hpp"

#include <vector>

#include "platform/scene/Engine.hpp"
#include "platform/templates/ComponentRegistry.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

namespace {

class TreeBuilder {
public:
    std::unique_ptr<GameObject> Build(const TemplateNode& root) {
        std::unique_ptr<GameObject> object = BuildNode(root);
        // A component may name an object that BuildNode had not reached yet, so binding waits
        // until here. If it throws, the local unique_ptr frees the whole tree.
        FieldReader::ResolveReferences(references);
        return object;
    }

private:
    std::unique_ptr<GameObject> BuildNode(const TemplateNode& node) {
        auto object = std::make_unique<GameObject>(node.name);
        object->SetLayer(node.layer);
        object->transform().SetLocalPosition(node.position);
        object->transform().SetLocalRotation(node.rotation);
        object->transform().SetLocalScale(node.scale);
        object->SetActive(node.active);
        object->Reserve(node.children.size(), node.components.size());
        for (const TemplateComponent& entry : node.components) {
            // The reader appends to the shared list. A queued binder may hold the address of a
            // component's member, which moving the unique_ptr below leaves unchanged.
            FieldReader fields(entry, node.objectPath, *object, references);
            std::unique_ptr<Component> component = ComponentRegistry::Create(entry.type, fields);
            component->SetEnabled(entry.enabled);
            object->AddComponent(std::move(component));
        }
        for (const TemplateNode& child : node.children) object->AddChild(BuildNode(child));
        return object;
    }

    // They point into the objects being built, which outlive them.
    std::vector<PendingReference> references;
};

}  // namespace

std::unique_ptr<GameObject> InstantiateDetached(const Template& source) {
    return TreeBuilder().Build(source.Root());
}

GameObject* Instantiate(const Template& source, GameObject* parent) {
    std::unique_ptr<GameObject> object = InstantiateDetached(source);
    if (parent) return parent->AddChild(std::move(object));
    return Engine::Get().Scenes().ActiveScene().AddRoot(std::move(object));
}

}  // namespace Platform
