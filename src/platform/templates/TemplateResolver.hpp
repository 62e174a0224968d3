#pragma once
// Turns a template file into a Template: expands prefab instances, applies
// their property changes and overrides, and checks node keys, layers,
// transforms and component types. Used by TemplateLibrary for one Load.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/templates/Template.hpp"
#include "platform/templates/TemplateLibrary.hpp"

namespace Platform {

class TemplateResolver {
public:
    // Objects below the root, prefab contents included. Far deeper than any
    // authored level; deep enough nesting would otherwise exhaust the stack.
    static constexpr int kMaxDepth = 64;

    explicit TemplateResolver(TemplateLibrary& library) : library(library) {}

    // `name` without ".json"; throws TemplateError.
    Template Resolve(const std::string& name);
    // The files the resolved template was made from, in the order they were
    // read, each with its parsed text.
    const std::vector<TemplateLibrary::ParsedFile>& FilesRead() const { return read; }

private:
    struct Source {
        std::string relative;  // "prefabs/crate.json": the key for cycles and the cache
        std::string display;   // how messages name it
    };

    // depth: of this node below the template root; scopeDepth: of the root
    // of the file that wrote it.
    TemplateNode Node(const nlohmann::json& json, const Source& source,
                      const std::string& parentPath, int depth, int scopeDepth,
                      const std::string* nameOverride, const std::string& defaultName);
    TemplateNode Instance(const nlohmann::json& json, const Source& source,
                          const std::string& parentPath, int depth, int scopeDepth,
                          const std::string* nameOverride);
    void Properties(const nlohmann::json& json, const Source& source, TemplateNode& node);
    void Components(const nlohmann::json& json, const Source& source, TemplateNode& node,
                    int scopeUp);
    void Children(const nlohmann::json& json, const Source& source, TemplateNode& node, int depth,
                  int scopeDepth);
    void Overrides(const nlohmann::json& json, const Source& source, TemplateNode& instance,
                   int depth, int scopeDepth);

    std::shared_ptr<const nlohmann::json> Fetch(const std::string& relativeFile);

    TemplateLibrary& library;
    std::vector<TemplateLibrary::ParsedFile> read;
    std::vector<std::string> expanding;  // files being expanded, outermost first
};

}  // namespace Platform
